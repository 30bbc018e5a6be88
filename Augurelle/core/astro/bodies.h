// Sidereal time, ascendant and midheaven, and the positions of the Sun,
// the planets and the Moon, from the mean elements of the ephemeris files.
// Radians throughout; longitudes referred to the mean equinox of date.
#pragma once

#include "astro/ephemeris.h"

#include <array>
#include <string>

namespace augurelle {

double ComputeSiderealTime(const OrbitElements &sun, double d, double h);
// The difference with the (west-positive) longitude, brought into [0, 2 PI].
double ComputeRamc(double siderealTime, double longitude);
// The point of the ecliptic rising for pole height P and RAMC R.
double AscendantFor(double P, double R);
double ComputeMidheaven(double R);

// The first step of every body: the Sun's mean elements and (unless for
// the Moon) its true longitude and geocentric rectangular coordinates.
struct SunStep {
    double meanLongitude = 0; // L
    double meanAnomaly = 0;   // M
    double siderealTime = 0;
    double longitude = 0; // the Sun's true longitude
    double x = 0, y = 0;  // geocentric, AU
};

struct BodyPosition {
    double longitude = 0;   // geocentric ecliptic longitude
    double latitude = 0;    // geocentric ecliptic latitude (the Moon's as the series gives it)
    double declination = 0;
    double siderealTime = 0; // as recomputed by this body's first step
};

// From elements already in the slots (the files' reading is separate so
// that the element fitter can use the same computation).
SunStep SunStepFromElements(const OrbitElements &el, double d, double h, bool forMoon);
BodyPosition SunFromElements(const OrbitElements &el, double d, double h);
// `el` holds the Sun's slot 0 and the planet's slots 1..10; slot 12 is set.
BodyPosition PlanetFromElements(const SunStep &sun, OrbitElements &el, int planetIndex, double d, double h);
BodyPosition MoonFromElements(const OrbitElements &el, double d, double h);

// The same, reading the records each time as the chart does.
SunStep ComputeSunStep(const Ephemeris &files, OrbitElements &el, double d, double h, bool forMoon);
BodyPosition ComputeSun(const Ephemeris &files, OrbitElements &el, double d, double h);
BodyPosition ComputePlanet(const Ephemeris &files, OrbitElements &el, int planetIndex, double d, double h);
BodyPosition ComputeMoon(const Ephemeris &files, OrbitElements &el, double d, double h);

// The same from records read beforehand (ReadEphemeris): the slots are
// filled exactly as the files' reading fills them. A planet starts from the
// Sun's first step of the same moment, computed once for all eight; its
// slots are those ComputePlanet leaves.
SunStep ComputeSunStep(const EphemerisRecords &records, OrbitElements &el, double d, double h, bool forMoon);
BodyPosition ComputeSun(const EphemerisRecords &records, OrbitElements &el, double d, double h);
BodyPosition ComputePlanet(const EphemerisRecords &records, const SunStep &sun, OrbitElements &el, int planetIndex,
                           double d, double h);
BodyPosition ComputeMoon(const EphemerisRecords &records, OrbitElements &el, double d, double h);

// "Bélier" ... "Poissons", in the zodiac's order.
extern const std::array<const char *, 12> kSignNames;
// "Bélier" for [0, PI/6), ... "Poissons" for [11 PI/6, 2 PI).
std::string SignOf(double longitude);

} // namespace augurelle
