#include "reference.h"

#include <swephexp.h>

#include <cmath>
#include <mutex>
#include <numbers>

namespace augurelle {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

void initialise()
{
    // The analytical mode needs no file. A path that can hold none keeps
    // the library from reading a Delta T table left in the working folder,
    // which its default path searches first.
    static std::once_flag once;
    std::call_once(once, [] { swe_set_ephe_path("/dev/null/"); });
}

// The library's body numbers, in the order of Body.
constexpr int kBodyNumbers[] = {SE_SUN,    SE_MERCURY, SE_VENUS,   SE_MARS,  SE_JUPITER,
                                SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO, SE_MOON};

double reduced(double a)
{
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

} // namespace

double ReferenceJulianDay(double d)
{
    return swe_julday(1900, 12, 31, 0.0, SE_GREG_CAL) + d;
}

std::optional<ReferencePosition> ReferenceBody(Body body, double d, std::string &error)
{
    initialise();
    double x[6] = {};
    char message[AS_MAXCH] = {};
    const int flags = SEFLG_MOSEPH | SEFLG_NONUT;
    const int result =
        swe_calc_ut(ReferenceJulianDay(d), kBodyNumbers[static_cast<int>(body)], flags, x, message);
    // A position computed in any other mode would not be the reference.
    if (result == ERR || (result & SEFLG_MOSEPH) == 0) {
        error = message[0] ? message : "la référence n'a pas pu calculer la position.";
        return std::nullopt;
    }
    ReferencePosition p;
    p.longitude = reduced(x[0] * kDegree);
    p.latitude = x[1] * kDegree;
    p.distance = x[2];
    return p;
}

double ReferenceMeanObliquity(double d)
{
    initialise();
    double x[6] = {};
    char message[AS_MAXCH] = {};
    swe_calc_ut(ReferenceJulianDay(d), SE_ECL_NUT, SEFLG_MOSEPH, x, message);
    return x[1] * kDegree;
}

double ReferenceSiderealTime(double d)
{
    // Without the nutation term the library's sidereal time is the mean one.
    const double hours = swe_sidtime0(ReferenceJulianDay(d), ReferenceMeanObliquity(d) / kDegree, 0.0);
    return reduced(hours * 15 * kDegree);
}

double DeclinationOf(double longitude, double latitude, double eps)
{
    return std::asin(std::sin(latitude) * std::cos(eps) +
                     std::cos(latitude) * std::sin(eps) * std::sin(longitude));
}

} // namespace augurelle
