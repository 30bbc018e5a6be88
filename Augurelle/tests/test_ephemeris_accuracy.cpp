// The shipped ephemeris files against the reference ephemeris (Swiss
// Ephemeris, analytical mode) over 1900-2100, through the program's own
// reading of the records and its own computation of the positions.
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "records/personfiles.h"
#include "records/recordstore.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace augurelle;

namespace {

// Divides radian differences to express them in degrees.
constexpr double kDegree = std::numbers::pi / 180;

// Owns both file handles. files() hands out raw pointers, so an Ephemeris taken from it is usable
// only while this object lives.
struct ShippedFiles {
    std::unique_ptr<FileStore> sun;
    std::unique_ptr<FileStore> planets;
    // Shared by both opens, and printed by the tests when either handle is null.
    std::string error; // why a file could not be opened
    Ephemeris files() const { return {sun.get(), planets.get()}; }
};

ShippedFiles openShipped()
{
    // The folder comes from the AUGURELLE_RESOURCES macro.
    const std::filesystem::path folder = AUGURELLE_RESOURCES;
    ShippedFiles shipped;
    // Opened read-only. A null handle signals failure, and the tests check for it.
    shipped.sun = FileStore::open(folder / kSunFileName, FileStore::Mode::ReadOnly, shipped.error);
    shipped.planets = FileStore::open(folder / kPlanetFileName, FileStore::Mode::ReadOnly, shipped.error);
    return shipped;
}

// Absolute difference of two angles, degrees.
double degreesApart(double a, double b)
{
    // std::remainder brings the difference into [-pi, pi], so 359 and 1 degrees count as 2 degrees
    // apart.
    return std::fabs(std::remainder(a - b, 2 * std::numbers::pi)) / kDegree;
}

// Ephemeris days every 11 days over 1900-2100, each at another hour so that
// the fractional day and the hour term are exercised as typed times are.
struct Moment {
    // The ephemeris day including the hour's fraction. The hour is kept apart because the Compute
    // functions take both.
    double d;
    double hour;
    double obliquity; // the reference's mean obliquity of date
};

std::vector<Moment> moments()
{
    std::vector<Moment> list;
    const double first = EphemerisDay(DayNumber(1, 1, 1900), 0);
    const double last = EphemerisDay(DayNumber(31, 12, 2100), 0);
    int n = 0;
    // One sample every 11 days, with n counting the samples to vary the hour.
    for (double day = first; day <= last; day += 11, ++n) {
        // Steps 7 hours and a quarter per sample: n = 0, 1, 2, 3, 4 give 0, 7.25, 14.5, 21.75, 4.
        const double hour = (n * 7) % 24 + (n % 4) * 0.25;
        // The reference obliquity is computed once per moment, at the same instant, and reused for
        // every body.
        list.push_back({day + hour / 24, hour, ReferenceMeanObliquity(day + hour / 24)});
    }
    return list;
}

std::string dateOf(double d)
{
    // Gives both the ephemeris day and the reference's Julian day, so a failing date can be found
    // in either scale.
    return "jour d'éphémérides " + std::to_string(d) + " (JD " + std::to_string(ReferenceJulianDay(d)) + ")";
}

} // namespace

TEST(ShippedEphemeris, FilesHaveTheirSizesAndNames)
{
    const ShippedFiles shipped = openShipped();
    ASSERT_NE(shipped.sun, nullptr) << shipped.error;
    ASSERT_NE(shipped.planets, nullptr) << shipped.error;

    struct SizeCase {
        RecordStore *file;
        const char *name;
        std::uint64_t size;
    } sizes[] = {
        {shipped.sun.get(), kSunFileName, 73},
        {shipped.planets.get(), kPlanetFileName, 8 * 81},
    };
    for (const SizeCase &c : sizes)
        EXPECT_EQ(c.file->size(), c.size) << c.name;

    // A nullopt answer means the files pass CheckEphemeris.
    EXPECT_EQ(CheckEphemeris(shipped.files()), std::nullopt);

    // Names are padded with spaces to seven characters.
    EXPECT_EQ(decodeSunRecord(shipped.sun->read(0, kSunRecordSize)).name, "SOLEIL ");
    struct NameCase {
        int planet;
        const char *name;
    } names[] = {
        {1, "MERCURE"}, {2, "VENUS  "}, {3, "MARS   "}, {4, "JUPITER"},
        {5, "SATURNE"}, {6, "URANUS "}, {7, "NEPTUNE"}, {8, "PLUTON "},
    };
    for (const NameCase &c : names) {
        // Record k starts at (k - 1) * kPlanetRecordSize. The cast is made before multiplying so
        // the offset is computed as 64-bit.
        const std::string bytes = shipped.planets->read(
            static_cast<std::uint64_t>(c.planet - 1) * kPlanetRecordSize, kPlanetRecordSize);
        EXPECT_EQ(decodePlanetRecord(bytes).name, c.name) << "planète " << c.planet;
    }
}

TEST(ShippedEphemeris, PositionsFollowTheReference)
{
    const ShippedFiles shipped = openShipped();
    ASSERT_NE(shipped.sun, nullptr) << shipped.error;
    ASSERT_NE(shipped.planets, nullptr) << shipped.error;
    const Ephemeris files = shipped.files();
    // Asserted so that no positions are computed from files that fail the check.
    ASSERT_EQ(CheckEphemeris(files), std::nullopt);

    // Largest errors allowed, degrees. Latitudes are held to the longitude
    // limit (the Sun's is zero by construction); declinations also carry
    // the constant obliquity, off by up to 0.013 degrees at the ends of
    // the span.
    struct BodyCase {
        Body body;
        const char *name;
        double longitude;
        double latitude;
        // Each declination limit is the longitude limit plus 0.015, e.g. Sun 0.015 to 0.030, Mars
        // 0.06 to 0.075.
        double declination;
    } cases[] = {
        {Body::Sun, "Soleil", 0.015, 0.001, 0.030},    {Body::Mercury, "Mercure", 0.02, 0.02, 0.035},
        {Body::Venus, "Vénus", 0.02, 0.02, 0.035},     {Body::Mars, "Mars", 0.06, 0.06, 0.075},
        {Body::Jupiter, "Jupiter", 0.15, 0.15, 0.165}, {Body::Saturn, "Saturne", 0.2, 0.2, 0.215},
        {Body::Uranus, "Uranus", 0.05, 0.05, 0.065},   {Body::Neptune, "Neptune", 0.03, 0.03, 0.045},
        {Body::Pluto, "Pluton", 0.03, 0.03, 0.045},    {Body::Moon, "Lune", 0.12, 0.12, 0.135},
    };
    const std::vector<Moment> list = moments();
    for (const BodyCase &c : cases) {
        double worstLongitude = 0, worstLatitude = 0, worstDeclination = 0, worstDay = 0;
        // One zero-initialised OrbitElements per body, handed to every call for that body.
        OrbitElements el{};
        for (const Moment &m : list) {
            std::string error;
            const std::optional<ReferencePosition> ref = ReferenceBody(c.body, m.d, error);
            ASSERT_TRUE(ref.has_value()) << c.name << " : " << error;
            BodyPosition p;
            if (c.body == Body::Sun)
                p = ComputeSun(files, el, m.d, m.hour);
            else if (c.body == Body::Moon)
                p = ComputeMoon(files, el, m.d, m.hour);
            else
                p = ComputePlanet(files, el, static_cast<int>(c.body), m.d, m.hour);
            // Only the longitude records its worst day, which is reported in the failure message.
            const double lon = degreesApart(p.longitude, ref->longitude);
            if (lon > worstLongitude) {
                worstLongitude = lon;
                worstDay = m.d;
            }
            worstLatitude = std::max(worstLatitude, degreesApart(p.latitude, ref->latitude));
            // The expected declination comes from the reference's own longitude, latitude and
            // obliquity of date. The comparison thus also catches the program's obliquity error.
            const double dec = DeclinationOf(ref->longitude, ref->latitude, m.obliquity);
            // A plain difference suffices here, since declinations stay within plus or minus 90
            // degrees and never wrap.
            worstDeclination = std::max(worstDeclination, std::fabs(p.declination - dec) / kDegree);
        }
        EXPECT_LE(worstLongitude, c.longitude) << c.name << ", au pire le " << dateOf(worstDay);
        EXPECT_LE(worstLatitude, c.latitude) << c.name;
        EXPECT_LE(worstDeclination, c.declination) << c.name;
    }
}

TEST(ShippedEphemeris, SiderealTimeFollowsTheReference)
{
    const ShippedFiles shipped = openShipped();
    ASSERT_NE(shipped.sun, nullptr) << shipped.error;
    const Ephemeris files = shipped.files();
    OrbitElements el{};
    double worst = 0, worstDay = 0;
    for (const Moment &m : moments()) {
        // Sidereal time is taken from the Sun step's result at each moment.
        const double st = ComputeSunStep(files, el, m.d, m.hour, false).siderealTime;
        const double error = degreesApart(st, ReferenceSiderealTime(m.d));
        if (error > worst) {
            worst = error;
            worstDay = m.d;
        }
    }
    // A limit of 0.001 degrees is 3.6 arc seconds.
    EXPECT_LE(worst, 0.001) << "au pire le " << dateOf(worstDay);
}
