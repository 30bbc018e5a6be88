// Calendar and angle helpers shared by the astrology, the biorhythms and
// the display of a person. Angles are radians in doubles.
#pragma once

#include <optional>
#include <string>

namespace augurelle {

// Fifteen significant digits, not the full double value of pi: every angle
// constant derives from it, and boundary cases (a longitude lying exactly
// on a sign boundary) depend on these exact values.
inline constexpr double PI = 3.14159265358979;
inline constexpr double TWO_PI = 2 * PI;           // 6.28318530717958
inline constexpr double HALF_PI = PI / 2;          // 1.570796326794895
inline constexpr double THREE_HALF_PI = 3 * PI / 2; // 4.712388980384685
inline constexpr double PI_OVER_6 = PI / 6;        // 0.5235987755982984
inline constexpr double PI_OVER_12 = PI / 12;      // 0.2617993877991492

// Day number on the proleptic Gregorian calendar: 1 January of year 1 is
// 366; 31 December 1900 is 694325.
double DayNumber(double day, double month, double year);
// 0 is Saturday.
double WeekdayIndex(double dayNumber);
// French name of a weekday index 0..6; nothing for any other index.
std::optional<std::string> WeekdayName(double index);
// Days since 0h of 31 December 1900.
double EphemerisDay(double dayNumber, double hours);
// 48.30 (48 degrees 30 minutes) -> 48.5; also for hours.minutes.
double DegMinToDecimal(double x);
// 45.5125 -> 45.3045: degrees, two digits of minutes, then seconds.
double DecimalToDegMinSec(double x);
// Into [0, 2 PI), negative input included.
double ReduceAngle(double a);
// a + PI, brought back below 2 PI once; a sum of exactly 2 PI stays.
double OppositeAngle(double a);

} // namespace augurelle
