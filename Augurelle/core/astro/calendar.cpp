/*
 * Calendar arithmetic on day numbers and weekday indices, conversions of degrees and hours between
 * sexagesimal and decimal forms, and reduction of angles to one turn.
 */
#include "astro/calendar.h"

#include <array>
#include <cmath>

namespace augurelle {

double DayNumber(double d, double m, double y)
{
    double n = d + 31 * (m - 1) + 365 * y;
    const double y1 = m <= 2 ? y - 1 : y;
    n += std::floor(y1 / 4) - std::floor(y1 / 100) + std::floor(y1 / 400);
    // Every month is first counted as 31 days, and this takes off the shortfall of the months
    // before m. Example: 31 December 1900 gives 693872 + 460 leap days - 7 = 694325.
    if (m > 2) n -= std::floor(2.7 + 0.4 * (m - 1));
    return n;
}

double WeekdayIndex(double dayNumber)
{
    // floor keeps the index in 0..6 for negative day numbers too; 694325 gives 2, Lundi.
    return dayNumber - 7 * std::floor(dayNumber / 7);
}

std::optional<std::string> WeekdayName(double index)
{
    static const std::array<const char *, 7> names = {"Samedi", "Dimanche", "Lundi",   "Mardi",
                                                      "Mercredi", "Jeudi",  "Vendredi"};
    // Fractional, out-of-range and NaN indices are rejected.
    if (!(index >= 0 && index <= 6) || index != std::floor(index)) return std::nullopt;
    return names[static_cast<std::size_t>(index)];
}

double EphemerisDay(double dayNumber, double hours)
{
    return (dayNumber - 694325) + hours / 24;
}

namespace {
double signOf(double x)
{
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}
} // namespace

double DegMinToDecimal(double x)
{
    const double s = signOf(x);
    x = std::fabs(x);
    // -2.20 gives -(2 + 20/60), about -2.333; zero stays zero.
    return s * (std::floor(x) + 100 * (x - std::floor(x)) / 60);
}

double DecimalToDegMinSec(double x)
{
    const double s = x < 0 ? -1.0 : 1.0;
    x = std::fabs(x);
    const double x1 = std::floor(x) + 60 * (x - std::floor(x)) / 100;
    // For 45.5125: x1 = 45.3075, minutes 30, seconds 0.45, giving 45.3045.
    const double m = std::floor(100 * (x1 - std::floor(x1)));
    const double q = 60 * ((100 * (x1 - std::floor(x1)) - m) / 100);
    return s * (std::floor(x1) + m / 100 + q / 100);
}

double ReduceAngle(double a)
{
    return TWO_PI * (a / TWO_PI - std::floor(a / TWO_PI));
}

double OppositeAngle(double a)
{
    double b = a + PI;
    if (b > TWO_PI) b -= TWO_PI;
    return b;
}

} // namespace augurelle
