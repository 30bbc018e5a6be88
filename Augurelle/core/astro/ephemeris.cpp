/*
 * Converts between the ephemeris files' fixed-size byte records and SunRecord and PlanetRecord,
 * checks them, and copies their fields into the OrbitElements slots the body computations read.
 * Encoding writes a 7-character name, then little-endian doubles and a 16-bit count by shifting,
 * so the layout does not depend on the host's byte order. Decoding reverses it from a zero-padded
 * copy of the bytes. ReadEphemeris is the checked path: one reading per file, and `records` is
 * filled only when every record passes. ReadSunRecord and ReadPlanetRecord read a single record
 * straight into the slots.
 */
#include "astro/ephemeris.h"

#include "records/personfiles.h"

#include <bit>
#include <cmath>

namespace augurelle {

namespace {

void putDouble(std::string &out, double value)
{
    // The value's bit pattern is written lowest byte first, eight bytes per double.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int k = 0; k < 8; ++k)
        out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

double getDouble(std::string_view bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    // Reassembles the bytes lowest first; the caller must supply at least offset + 8 bytes, which
    // the padded copies in the decoders ensure.
    for (int k = 0; k < 8; ++k)
        bits |= std::uint64_t{static_cast<unsigned char>(bytes[offset + k])} << (8 * k);
    return std::bit_cast<double>(bits);
}

void putInt16(std::string &out, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    out += static_cast<char>(bits & 0xFF);
    out += static_cast<char>(bits >> 8);
}

std::int16_t getInt16(std::string_view bytes, std::size_t offset)
{
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    // Going through uint16_t keeps the two's complement sign: bytes FF FF decode as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::string nameField(const std::string &name)
{
    // Longer names are cut to 7 characters and shorter ones padded with blanks, so the numbers
    // always start at byte 7.
    std::string field = name.substr(0, 7);
    field.resize(7, ' ');
    return field;
}

std::string padded(std::string_view bytes, std::size_t length)
{
    // A short input is zero-filled to the full record length, so missing bytes decode as zero
    // instead of being read past the end.
    std::string full(bytes.substr(0, length));
    full.resize(length, '\0');
    return full;
}

bool usable(std::initializer_list<double> numbers)
{
    // A field is accepted only if finite and no larger than 1e6 in magnitude; any one failure
    // rejects the whole record.
    for (const double x : numbers)
        if (!std::isfinite(x) || std::fabs(x) > 1e6) return false;
    return true;
}

// No body of the files comes anywhere near this close to the Sun (Mercury
// keeps 0.39 AU): a smaller axis is a damaged number, and one small enough
// would make the positions computed from it no numbers at all.
constexpr double kSmallestSemiMajorAxis = 0.01; // AU

bool usableOrbit(double semiMajorAxis, double eccentricity, std::int16_t iterations)
{
    // Eccentricity must lie in [0, 1) for an elliptical orbit, and the Kepler iteration count must
    // lie from 0 to 1000.
    return semiMajorAxis >= kSmallestSemiMajorAxis && eccentricity >= 0 && eccentricity < 1 && iterations >= 0 && iterations <= 1000;
}

} // namespace

std::string encodeSunRecord(const SunRecord &r)
{
    // Layout: name at 0 to 6, E0 to E7 at 7 to 70, E8 at 71 to 72, 73 bytes in all.
    std::string out = nameField(r.name);
    for (const double x : {r.E0, r.E1, r.E2, r.E3, r.E4, r.E5, r.E6, r.E7})
        putDouble(out, x);
    putInt16(out, r.E8);
    return out;
}

std::string encodePlanetRecord(const PlanetRecord &r)
{
    // Layout: name at 0 to 6, E1 to E7 at 7 to 62, E8 at 63 to 64, E9 at 65, E10 at 73, 81 bytes
    // in all.
    std::string out = nameField(r.name);
    for (const double x : {r.E1, r.E2, r.E3, r.E4, r.E5, r.E6, r.E7})
        putDouble(out, x);
    putInt16(out, r.E8);
    putDouble(out, r.E9);
    putDouble(out, r.E10);
    return out;
}

SunRecord decodeSunRecord(std::string_view bytes)
{
    const std::string b = padded(bytes, kSunRecordSize);
    SunRecord r;
    r.name = b.substr(0, 7);
    double *fields[] = {&r.E0, &r.E1, &r.E2, &r.E3, &r.E4, &r.E5, &r.E6, &r.E7};
    for (int i = 0; i < 8; ++i)
        *fields[i] = getDouble(b, 7 + 8 * static_cast<std::size_t>(i));
    // E8 follows the eight doubles: 7 + 8 × 8 = 71.
    r.E8 = getInt16(b, 71);
    return r;
}

PlanetRecord decodePlanetRecord(std::string_view bytes)
{
    const std::string b = padded(bytes, kPlanetRecordSize);
    PlanetRecord r;
    r.name = b.substr(0, 7);
    double *fields[] = {&r.E1, &r.E2, &r.E3, &r.E4, &r.E5, &r.E6, &r.E7};
    for (int i = 0; i < 7; ++i)
        *fields[i] = getDouble(b, 7 + 8 * static_cast<std::size_t>(i));
    // After seven doubles the count sits at 7 + 7 × 8 = 63, and the two doubles after it at 65 and
    // 73.
    r.E8 = getInt16(b, 63);
    r.E9 = getDouble(b, 65);
    r.E10 = getDouble(b, 73);
    return r;
}

std::optional<std::string> ReadEphemeris(const Ephemeris &files, EphemerisRecords &records)
{
    if (!files.sun) return std::string("Le fichier des éphémérides « Soleil.pdb » est introuvable : le thème ne peut "
                                       "pas être calculé.");
    if (!files.planets)
        return std::string("Le fichier des éphémérides « Planet.pdb » est introuvable : le thème ne peut pas "
                           "être calculé.");
    // Only the first record of the Sun file is read; a shorter result is reported as a short file
    // rather than decoded with zeros.
    const std::string sunBytes = files.sun->read(0, kSunRecordSize);
    if (sunBytes.size() < kSunRecordSize)
        return std::string("Le fichier des éphémérides « Soleil.pdb » est trop court : le thème ne peut pas être "
                           "calculé.");
    const SunRecord sun = decodeSunRecord(sunBytes);
    // The Sun's axis is E5 and its eccentricity E7, the same slots the planet check uses.
    if (!usable({sun.E0, sun.E1, sun.E2, sun.E3, sun.E4, sun.E5, sun.E6, sun.E7}) ||
        !usableOrbit(sun.E5, sun.E7, sun.E8))
        return std::string("Le fichier des éphémérides « Soleil.pdb » est abîmé : ses nombres ne sont pas des "
                           "éléments d'orbite.");
    // The eight records in one reading; a file that ends early lacks the
    // planets from the first record it does not hold whole.
    const std::string planetBytes = files.planets->read(0, records.planets.size() * kPlanetRecordSize);
    std::array<PlanetRecord, 8> planets;
    // Planets are numbered from 1 in the messages; planet k's record starts at (k − 1) × 81, so
    // planet 3 starts at byte 162.
    for (int k = 1; k <= 8; ++k) {
        const auto offset = static_cast<std::size_t>(k - 1) * kPlanetRecordSize;
        if (planetBytes.size() < offset + kPlanetRecordSize)
            return "Le fichier des éphémérides « Planet.pdb » est trop court (planète " + std::to_string(k) +
                   " absente) : le thème ne peut pas être calculé.";
        const PlanetRecord p = decodePlanetRecord(std::string_view(planetBytes).substr(offset, kPlanetRecordSize));
        if (!usable({p.E1, p.E2, p.E3, p.E4, p.E5, p.E6, p.E7, p.E9, p.E10}) || !usableOrbit(p.E5, p.E7, p.E8))
            return "Le fichier des éphémérides « Planet.pdb » est abîmé (planète " + std::to_string(k) +
                   ") : ses nombres ne sont pas des éléments d'orbite.";
        planets[static_cast<std::size_t>(k - 1)] = p;
    }
    // `records` is written only here, so on any error the caller's records keep their earlier
    // contents.
    records.sun = sun;
    records.planets = std::move(planets);
    return std::nullopt;
}

std::optional<std::string> CheckEphemeris(const Ephemeris &files)
{
    // The records are read into a local and dropped; only the verdict is returned.
    EphemerisRecords records;
    return ReadEphemeris(files, records);
}

void LoadSunElements(const SunRecord &r, OrbitElements &el)
{
    // Sun slots 0 to 8; slot 0, the obliquity, is filled only here.
    el[0] = r.E0;
    el[1] = r.E1;
    el[2] = r.E2;
    el[3] = r.E3;
    el[4] = r.E4;
    el[5] = r.E5;
    el[6] = r.E6;
    el[7] = r.E7;
    el[8] = r.E8;
}

void LoadPlanetElements(const PlanetRecord &r, OrbitElements &el)
{
    // Planet slots 1 to 10: slot 0 keeps whatever the Sun loaded, and slots 11 and 12 are not
    // touched.
    el[1] = r.E1;
    el[2] = r.E2;
    el[3] = r.E3;
    el[4] = r.E4;
    el[5] = r.E5;
    el[6] = r.E6;
    el[7] = r.E7;
    el[8] = r.E8;
    el[9] = r.E9;
    el[10] = r.E10;
}

void ReadSunRecord(const Ephemeris &files, OrbitElements &el)
{
    // A missing file leaves the slots unchanged, with no error reported.
    if (!files.sun) return;
    LoadSunElements(decodeSunRecord(files.sun->read(0, kSunRecordSize)), el);
}

void ReadPlanetRecord(const Ephemeris &files, int k, OrbitElements &el)
{
    // k is 1-based and values below 1 do nothing; the record is read at byte (k − 1) × 81.
    if (!files.planets || k < 1) return;
    LoadPlanetElements(
        decodePlanetRecord(files.planets->read(static_cast<std::uint64_t>(k - 1) * kPlanetRecordSize,
                                               kPlanetRecordSize)),
        el);
}

} // namespace augurelle
