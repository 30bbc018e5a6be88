// The ephemeris files: "Soleil.pdb" holds one 73-byte record (the Sun's
// apparent orbit, the obliquity, the sidereal time at the epoch),
// "Planet.pdb" one 81-byte record per planet, Mercury (1) to Pluto (8).
// Mean elements at 0h of 31 December 1900, carried forward by daily rates;
// angles in radians, little-endian doubles.
#pragma once

#include "records/recordstore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace augurelle {

// The elements of the body being computed, slots 0..12: the Sun's record
// fills 0..8, a planet's 1..10 (slot 0, the obliquity, stays the Sun's);
// slot 12 is the planet computation's argument of latitude.
using OrbitElements = std::array<double, 13>;

struct SunRecord {
    std::string name; // 7 characters, not read by any computation
    double E0 = 0;    // obliquity of the ecliptic
    double E1 = 0;    // mean longitude at the epoch
    double E2 = 0;    // mean daily motion (also the daily advance of sidereal time)
    double E3 = 0;    // longitude of perigee at the epoch
    double E4 = 0;    // its daily motion
    double E5 = 0;    // semi-major axis, AU
    double E6 = 0;    // Greenwich sidereal time at the epoch
    double E7 = 0;    // eccentricity
    std::int16_t E8 = 0; // Kepler iterations (the loop runs E8 + 1 times)
};

struct PlanetRecord {
    std::string name;
    double E1 = 0;  // mean longitude at the epoch (Pluto: mean anomaly)
    double E2 = 0;  // mean daily motion
    double E3 = 0;  // longitude of perihelion (Pluto: argument of perihelion)
    double E4 = 0;  // its daily motion
    double E5 = 0;  // semi-major axis, AU
    double E6 = 0;  // inclination
    double E7 = 0;  // eccentricity
    std::int16_t E8 = 0;
    double E9 = 0;  // longitude of the ascending node at the epoch
    double E10 = 0; // its daily motion
};

std::string encodeSunRecord(const SunRecord &record);       // 73 bytes
std::string encodePlanetRecord(const PlanetRecord &record); // 81 bytes
SunRecord decodeSunRecord(std::string_view bytes);
PlanetRecord decodePlanetRecord(std::string_view bytes);

// The two open files (either may be missing).
struct Ephemeris {
    RecordStore *sun = nullptr;
    RecordStore *planets = nullptr;
};

// The records of both files: what a chart is computed from.
struct EphemerisRecords {
    SunRecord sun;
    std::array<PlanetRecord, 8> planets; // Mercury (1) at 0 ... Pluto (8) at 7
};

// Reads the records of both files, one reading each, and checks them: why
// no chart can be computed from these files, in French (a missing or short
// file, or a record whose numbers cannot be elements); nothing when they
// are usable, and `records` then holds them.
std::optional<std::string> ReadEphemeris(const Ephemeris &files, EphemerisRecords &records);

// The same check alone.
std::optional<std::string> CheckEphemeris(const Ephemeris &files);

// Fill the slots from record 1 of "Soleil.pdb" / record k of "Planet.pdb".
void ReadSunRecord(const Ephemeris &files, OrbitElements &elements);
void ReadPlanetRecord(const Ephemeris &files, int planetIndex, OrbitElements &elements);

// The same slots from records held in memory (the element fitter uses them).
void LoadSunElements(const SunRecord &record, OrbitElements &elements);
void LoadPlanetElements(const PlanetRecord &record, OrbitElements &elements);

} // namespace augurelle
