// The reference ephemeris the element files are fitted to and checked
// against: the Swiss Ephemeris in its analytical (Moshier) mode, which needs
// no data files. Positions are apparent, geocentric, ecliptic, referred to
// the mean equinox of date (no nutation), as the program's elements are.
#pragma once

#include <optional>
#include <string>

namespace augurelle {

// The bodies in the program's order: the planets keep their record numbers
// (Mercury 1 ... Pluto 8).
enum class Body { Sun = 0, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Moon };

struct ReferencePosition {
    double longitude = 0; // radians, [0, 2 pi)
    double latitude = 0;  // radians
    double distance = 0;  // AU
};

// The Julian day (UT) of the program's ephemeris day d: d days after 0h UT
// of 31 December 1900, the typed hour being taken as Universal Time.
double ReferenceJulianDay(double d);

// Nothing when the reference cannot compute; `error` then says why.
std::optional<ReferencePosition> ReferenceBody(Body body, double d, std::string &error);

// Mean obliquity of the ecliptic of date, radians.
double ReferenceMeanObliquity(double d);

// Greenwich mean sidereal time, radians in [0, 2 pi).
double ReferenceSiderealTime(double d);

// Declination of ecliptic coordinates for the obliquity `eps` (radians).
double DeclinationOf(double longitude, double latitude, double eps);

} // namespace augurelle
