/*
 * Computes a chart's angles and the geocentric positions of the Sun, the planets and the Moon from
 * slots of mean orbital elements. Every body starts from the Sun's step: its mean longitude and
 * anomaly, the sidereal time and, except for the Moon, its true longitude and rectangular
 * coordinates. A planet adds those coordinates to its own heliocentric ones. Each body has two
 * front ends, one reading the ephemeris files every time and one using records read beforehand,
 * and both fill the slots before the shared computation.
 */
#include "astro/bodies.h"

#include "astro/calendar.h"

#include <array>
#include <cmath>

namespace augurelle {

double ComputeSiderealTime(const OrbitElements &sun, double d, double h)
{
    // Slot 6 plus slot 2's daily rate times d, plus PI/12 per hour of h (15 degrees an hour),
    // reduced into [0, 2 PI).
    return ReduceAngle(sun[6] + sun[2] * d + PI_OVER_12 * h);
}

double ComputeRamc(double siderealTime, double longitude)
{
    double r = siderealTime - longitude;
    // One wrap is enough for inputs that each lie within one turn. Example: sidereal time 1 and
    // longitude 2 give -1, stored as 2 PI - 1, about 5.283. A result of exactly 2 PI is kept.
    if (r > TWO_PI)
        r -= TWO_PI;
    else if (r < 0)
        r += TWO_PI;
    return r;
}

double AscendantFor(double P, double R)
{
    const double a = (1.98 - P) / 2;
    const double b = (1.98 + P) / 2;
    const double t = (R - THREE_HALF_PI) / 2;
    double x = std::atan(std::sin(a) / std::cos(b) * std::tan(t)) - std::atan(-std::cos(a) / std::sin(b) * std::tan(t));
    // Each atan lies in (-PI/2, PI/2), so the difference lies in (-PI, PI); adding one turn brings
    // it into [0, 2 PI).
    if (x < 0) x += TWO_PI;
    return x;
}

double ComputeMidheaven(double R)
{
    double m = std::atan(std::tan(R) / std::cos(0.409279));
    // atan gives only (-PI/2, PI/2), so the quadrant is restored from R. For R from 3 PI/2 on, the
    // tangent is negative and adding 2 PI lands the value in the last quarter turn, reaching about
    // 2 PI when R is 2 PI.
    if (R >= HALF_PI && R < THREE_HALF_PI)
        m += PI;
    else if (R >= THREE_HALF_PI)
        m += TWO_PI;
    return m;
}

namespace {

// Kepler's equation by E8 + 1 fixed-point steps, then the true anomaly.
// A step that gives back exactly the value it started from would do so at
// every later step: the steps stop there, with the same value.
double trueAnomaly(double meanAnomaly, double e, double iterations, double &eccentricAnomaly)
{
    double E = meanAnomaly;
    for (int i = 0; i <= static_cast<int>(iterations); ++i) {
        const double next = meanAnomaly + e * std::sin(E);
        if (next == E) break;
        E = next;
    }
    eccentricAnomaly = E;
    // The square root needs e below 1; the result lies in (-PI, PI).
    return 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
}

double arcsine(double s)
{
    return std::atan(s / std::sqrt(1 - s * s));
}

} // namespace

SunStep SunStepFromElements(const OrbitElements &el, double d, double h, bool forMoon)
{
    SunStep step;
    const double T = d / 36525;
    const double L = el[1] + el[2] * d + 5.2e-6 * T * T;
    const double perigee = el[3] + el[4] * d + 7.9e-6 * T * T;
    const double M = L - perigee;
    step.meanLongitude = L;
    step.meanAnomaly = M;
    step.siderealTime = ComputeSiderealTime(el, d, h);
    // The Moon needs only the mean values and the sidereal time; its longitude, x and y stay zero.
    if (forMoon) return step;
    const double e = el[7];
    double E = 0;
    const double v = trueAnomaly(M, e, el[8], E);
    step.longitude = ReduceAngle(perigee + v);
    const double r = el[5] * (1 - e * std::cos(E));
    step.x = r * std::cos(step.longitude);
    step.y = r * std::sin(step.longitude);
    return step;
}

BodyPosition SunFromElements(const OrbitElements &el, double d, double h)
{
    const SunStep step = SunStepFromElements(el, d, h, false);
    BodyPosition p;
    p.longitude = step.longitude;
    // sin(slot 0) times sin(longitude): slot 0 serves as the obliquity, with the Sun's latitude
    // taken as zero.
    p.declination = arcsine(std::sin(el[0]) * std::sin(step.longitude));
    p.siderealTime = step.siderealTime;
    return p;
}

BodyPosition PlanetFromElements(const SunStep &sun, OrbitElements &el, int k, double d, double)
{
    const double L = el[1] + el[2] * d;
    const double perihelion = el[3] + el[4] * d;
    const double M = k == 8 ? L : L - perihelion; // Pluto's E1, E2 are its mean anomaly and rate
    const double e = el[7];
    double E = 0;
    const double v = trueAnomaly(M, e, el[8], E);
    const double node = el[9] + el[10] * d;
    // Slot 12 gets the argument of latitude, which stays in el after the call; the next line reads
    // it back from there.
    el[12] = k == 8 ? v + el[3] : v + perihelion - node;
    const double u = el[12];
    const double i = el[6];
    // u projected onto the ecliptic; adding PI when cos u is negative keeps lp in the same half
    // turn as u, which atan alone would lose.
    double lp = std::atan(std::tan(u) * std::cos(i));
    if (std::cos(u) < 0) lp += PI;
    const double b = std::atan(std::sin(lp) * std::tan(i));
    const double l = ReduceAngle(node + lp);
    const double r = el[5] * (1 - e * std::cos(E));
    const double X = sun.x + r * std::cos(b) * std::cos(l);
    const double Y = sun.y + r * std::cos(b) * std::sin(l);
    const double Z = r * std::sin(b);
    BodyPosition p;
    p.latitude = std::atan(Z / std::sqrt(X * X + Y * Y));
    // The quadrant is restored from X and Y. Example: X = -1, Y = -1 gives atan 1 = PI/4, plus PI
    // is 5 PI/4; X = 1, Y = -1 gives -PI/4, plus 2 PI is 7 PI/4.
    double lambda = std::atan(Y / X);
    if (X < 0) lambda += PI;
    if (lambda < 0) lambda += TWO_PI;
    p.longitude = lambda;
    const double eps = el[0];
    const double s = std::cos(eps) * std::sin(p.latitude) + std::sin(eps) * std::cos(p.latitude) * std::sin(lambda);
    p.declination = arcsine(s);
    p.siderealTime = sun.siderealTime;
    return p;
}

BodyPosition MoonFromElements(const OrbitElements &el, double d, double h)
{
    const SunStep sun = SunStepFromElements(el, d, h, true);
    const double Mm = 0.3192967083 + 0.228027135 * d;
    const double node = 4.186723222 - 0.0009242202907 * d;
    const double Lm = 0.5799850742 + 0.229971503 * d;
    const double F = Lm - node;
    const double D = Lm - sun.meanLongitude;
    const double M = sun.meanAnomaly;
    // The series' coefficients are in degrees; k turns them into radians with the same 15-digit
    // pi.
    const double k = 3.14159265358979 / 180;
    const double lambda = ReduceAngle(
        Lm +
        k * (6.28875 * std::sin(Mm) + 0.2136 * std::sin(2 * Mm) + 0.6583 * std::sin(2 * D) - 0.1856 * std::sin(M) +
             1.274 * std::sin(2 * D - Mm)) +
        k * (-0.1143 * std::sin(2 * F) + 0.058 * std::sin(2 * D - 2 * Mm) + 0.0572 * std::sin(2 * D - M - Mm) +
             0.0533 * std::sin(2 * D + Mm)) +
        k * (0.0459 * std::sin(2 * D - M) + 0.041 * std::sin(Mm - M) - 0.0305 * std::sin(M + Mm) -
             0.0348 * std::sin(D)));
    // Because of the reduction into [0, 2 PI), a southern latitude is stored as 2 PI minus its
    // size; the sines and cosines below are unchanged by that.
    const double beta = ReduceAngle(
        k * (5.128 * std::sin(F) + 0.2806 * std::sin(Mm + F) + 0.2777 * std::sin(Mm - F) +
             0.1732 * std::sin(2 * D - F)) +
        k * (0.0554 * std::sin(2 * D + F - Mm) + 0.046 * std::sin(2 * D - F - Mm) + 0.0326 * std::sin(2 * D + F)));
    const double eps = el[0];
    const double s = std::cos(eps) * std::sin(beta) + std::sin(eps) * std::cos(beta) * std::sin(lambda);
    BodyPosition p;
    p.longitude = lambda;
    p.latitude = beta;
    p.declination = arcsine(s);
    p.siderealTime = sun.siderealTime;
    return p;
}

SunStep ComputeSunStep(const Ephemeris &files, OrbitElements &el, double d, double h, bool forMoon)
{
    ReadSunRecord(files, el);
    return SunStepFromElements(el, d, h, forMoon);
}

BodyPosition ComputeSun(const Ephemeris &files, OrbitElements &el, double d, double h)
{
    ReadSunRecord(files, el);
    return SunFromElements(el, d, h);
}

BodyPosition ComputePlanet(const Ephemeris &files, OrbitElements &el, int k, double d, double h)
{
    // The Sun's step must come first, because reading the planet's record then overwrites slots 1
    // to 10 of the same el and leaves only the Sun's slot 0.
    const SunStep sun = ComputeSunStep(files, el, d, h, false);
    ReadPlanetRecord(files, k, el);
    return PlanetFromElements(sun, el, k, d, h);
}

BodyPosition ComputeMoon(const Ephemeris &files, OrbitElements &el, double d, double h)
{
    ReadSunRecord(files, el);
    return MoonFromElements(el, d, h);
}

SunStep ComputeSunStep(const EphemerisRecords &records, OrbitElements &el, double d, double h, bool forMoon)
{
    LoadSunElements(records.sun, el);
    return SunStepFromElements(el, d, h, forMoon);
}

BodyPosition ComputeSun(const EphemerisRecords &records, OrbitElements &el, double d, double h)
{
    LoadSunElements(records.sun, el);
    return SunFromElements(el, d, h);
}

BodyPosition ComputePlanet(const EphemerisRecords &records, const SunStep &sun, OrbitElements &el, int k, double d,
                           double h)
{
    // Beyond Pluto the file holds no record: its slots read as zeros.
    if (k >= 1)
        LoadPlanetElements(k <= static_cast<int>(records.planets.size())
                               ? records.planets[static_cast<std::size_t>(k - 1)]
                               : PlanetRecord{},
                           el);
    return PlanetFromElements(sun, el, k, d, h);
}

BodyPosition ComputeMoon(const EphemerisRecords &records, OrbitElements &el, double d, double h)
{
    LoadSunElements(records.sun, el);
    return MoonFromElements(el, d, h);
}

const std::array<const char *, 12> kSignNames = {"Bélier",     "Taureau",    "Gémeaux", "Cancer",
                                                 "Lion",       "Vierge",     "Balance", "Scorpion",
                                                 "Sagittaire", "Capricorne", "Verseau", "Poissons"};

std::string SignOf(double longitude)
{
    // A value just outside one turn (a midheaven of exactly 2 PI) is
    // brought back first; inside it the bounds are the designed ones.
    if (!(longitude >= 0 && longitude < TWO_PI)) longitude = ReduceAngle(longitude);
    // Example: 1.0 rad lies in [PI/6, PI/3), so it is Taureau; TWO_PI itself is first reduced to
    // 0, so it is Bélier.
    for (int n = 0; n < 12; ++n)
        if (longitude >= n * PI / 6 && longitude < (n + 1) * PI / 6) return kSignNames[static_cast<std::size_t>(n)];
    // A value still outside the turn after reduction, such as NaN, gives the empty string.
    return {};
}

} // namespace augurelle
