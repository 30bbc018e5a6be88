// Calendar and angle helpers. Reference day numbers: the proleptic
// Gregorian ordinal (1 January of year 1 = 1) plus 365, computed here by an
// independent days-from-civil count.
#include "astro/calendar.h"

#include <gtest/gtest.h>

using namespace augurelle;

namespace {

// Days since 1 January of year 1 (ordinal 1), by era arithmetic.
long long gregorianOrdinal(long long y, long long m, long long d)
{
    // Shifts January and February into the previous year, so each counted year runs from March and
    // its leap day falls at its end. Example: 1 January of year 1 becomes year 0, month 1.
    y -= m <= 2;
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For month 1: (153 * 10 + 2) / 5 = 306, plus d - 1
    // = 0, gives 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each 400-year era holds 146097 days. Subtracting 305 puts 1 January of year 1 at 1: 306 -
    // 305 = 1.
    return era * 146097 + doe - 305;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

TEST(Calendar, ConstantsDeriveFromTheFifteenDigitPi)
{
    // Each literal is a multiple or fraction of 3.14159265358979. Exact equality therefore pins
    // the constants to that truncated pi, not to a fuller value.
    EXPECT_EQ(TWO_PI, 6.28318530717958);
    EXPECT_EQ(HALF_PI, 1.570796326794895);
    EXPECT_EQ(THREE_HALF_PI, 4.712388980384685);
    EXPECT_EQ(PI_OVER_6, 0.5235987755982984);
    EXPECT_EQ(PI_OVER_12, 0.2617993877991492);
}

TEST(Calendar, DayNumbers)
{
    struct Case {
        // Case 1/1/1 expects 366, which is ordinal 1 plus the 365 offset.
        double d, m, y, expected;
    } cases[] = {
        {31, 12, 1900, 694325}, {1, 1, 2000, 730485}, {28, 2, 1900, 694019}, {1, 3, 1900, 694020},
        {29, 2, 2000, 730544},  {1, 3, 2000, 730545}, {1, 1, 1, 366},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DayNumber(c.d, c.m, c.y), c.expected) << c.d << "/" << c.m << "/" << c.y;

    // Lengths for a common year. February gains one day below when isLeap holds.
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every date of years 1 to 2999 is compared. ASSERT_EQ stops at the first mismatch rather than
    // reporting millions of failures.
    for (int y = 1; y <= 2999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= lengths[m - 1] + (m == 2 && isLeap(y)); ++d)
                ASSERT_EQ(DayNumber(d, m, y), static_cast<double>(gregorianOrdinal(y, m, d) + 365))
                    << d << "/" << m << "/" << y;
}

TEST(Calendar, WeekdaysAndEphemerisDays)
{
    EXPECT_EQ(WeekdayIndex(730485), 0); // 1 January 2000 was a Saturday
    EXPECT_EQ(WeekdayName(0), "Samedi");
    const char *names[] = {"Samedi", "Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(WeekdayIndex(730485 + i), i);
        EXPECT_EQ(WeekdayName(i), names[i]);
    }
    EXPECT_EQ(WeekdayIndex(DayNumber(12, 12, 2026)), 0); // a Saturday
    // Index 3 names Mardi in the list above.
    EXPECT_EQ(WeekdayIndex(DayNumber(14, 7, 1789)), 3);  // a Tuesday
    // Negative, too large and non-integral indices all give a result that tests false.
    for (double bad : {-1.0, 7.0, 2.5})
        EXPECT_FALSE(WeekdayName(bad)) << bad;

    // Day number 694325 is 31 December 1900 in the table above, so ephemeris days count from that
    // day at 0 h.
    EXPECT_EQ(EphemerisDay(694325, 0), 0);
    // One day after the epoch, plus 12/24 of a day for the hour.
    EXPECT_EQ(EphemerisDay(DayNumber(1, 1, 1901), 12), 1.5);
}

TEST(Calendar, DegreesMinutesAndAngles)
{
    // The fraction is read as minutes: 48.30 gives 48 + 30/60.
    EXPECT_DOUBLE_EQ(DegMinToDecimal(48.30), 48.5);
    EXPECT_NEAR(DegMinToDecimal(-2.20), -2.0 - 20.0 / 60, 1e-12);
    EXPECT_DOUBLE_EQ(DegMinToDecimal(0.45), 0.75);
    // The sign is kept even when the whole degrees are zero.
    EXPECT_DOUBLE_EQ(DegMinToDecimal(-0.30), -0.5);
    EXPECT_EQ(DegMinToDecimal(0), 0);

    // 0.5125 degrees is 30.75 minutes, that is 30 minutes 45 seconds, written 45.3045.
    EXPECT_NEAR(DecimalToDegMinSec(45.5125), 45.3045, 1e-9);
    EXPECT_NEAR(DecimalToDegMinSec(-45.5125), -45.3045, 1e-9);

    // Wraps into [0, TWO_PI): -0.1 + 6.28318530717958.
    EXPECT_NEAR(ReduceAngle(-0.1), 6.18318530717958, 1e-12);
    EXPECT_EQ(ReduceAngle(6.28318530717958), 0);
    EXPECT_NEAR(ReduceAngle(7.0), 7.0 - TWO_PI, 1e-12);
    // Three turns are needed: -13 + 18.85 lands near 5.85.
    EXPECT_NEAR(ReduceAngle(-13.0), -13.0 + 3 * TWO_PI, 1e-12);

    // Adds half a turn and wraps sums above TWO_PI: 6.2 + pi = 9.3416, and less 6.28318530717958
    // this gives 3.05840734641021.
    EXPECT_NEAR(OppositeAngle(6.2), 3.05840734641021, 1e-12);
    EXPECT_EQ(OppositeAngle(3.14159265358979), 6.28318530717958); // not reduced
    EXPECT_EQ(OppositeAngle(1.0), 1.0 + PI);
}
