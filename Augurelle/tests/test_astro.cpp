// The astrology engine against the worked examples of its design: angles,
// house cusps, houses of points, aspects, signs, the Kepler step, the Pluto
// rules, the southern Moon and the sky of the day. Expected values are the
// design's own worked examples, rounded as they were published; each case
// says its rounding, which is its tolerance. The chart, which reads the
// ephemeris files once, is also held to each body computed on its own from
// the files, to the bit.
#include "astro/aspects.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/chart.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "chartfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace augurelle;

namespace {

// Degrees to radians with PI/180 as one factor, as the program converts them.
double rad(double degrees)
{
    // The parentheses fix the rounding: degrees * PI / 180 rounds the product first and can land
    // one unit in the last place away, enough to break the tests below that compare to the bit.
    return degrees * (PI / 180);
}

// Inverse of rad, used only to read the engine's radians against worked examples in degrees; its
// rounding is far below the smallest tolerance used with it, 1e-9 degree.
double deg(double radians)
{
    return radians * 180 / PI;
}

// Latitudes as typed (degrees.minutes) to radians.
double typedLatitude(double degMin)
{
    // DegMinToDecimal reads the fraction as minutes, so 48.51 is 48 degrees 51 minutes, about
    // 48.85 degrees; here the product is divided by 180 afterwards, unlike rad.
    return DegMinToDecimal(degMin) * PI / 180;
}

// Returns in degrees the longitude of the first mark with this label; a missing label is recorded
// as a non-fatal failure and 0 is returned, so the caller's EXPECT still runs and shows the gap.
double cusp(const std::vector<CuspMark> &marks, const std::string &label)
{
    for (const CuspMark &m : marks)
        if (m.label == label) return deg(m.longitude);
    ADD_FAILURE() << "no cusp " << label;
    return 0;
}

} // namespace

TEST(Angles, AscendantAndMidheaven)
{
    const double paris = typedLatitude(48.51);
    // NaN in a case means the worked example gives no value for that angle; the isnan checks below
    // skip it, so one table carries ascendant-only and midheaven-only examples.
    struct Case {
        double ramc, ascendant, midheaven, tolerance;
    } cases[] = {
        // Worked examples rounded to 0.01 degree (ascendant) and 0.01 or 0.001 (midheaven).
        {0.5, 114.86, 0.545, 0.005},
        {180.5, 245.90, NAN, 0.005},
        {280.5, 22.19, NAN, 0.005},
        {100.5, NAN, 99.65, 0.005},
        {200.5, NAN, 202.17, 0.005},
        {300.5, NAN, 298.39, 0.005},
    };
    for (const Case &c : cases) {
        if (!std::isnan(c.ascendant)) {
            EXPECT_NEAR(deg(AscendantFor(paris, rad(c.ramc))), c.ascendant, c.tolerance);
        }
        if (!std::isnan(c.midheaven)) {
            EXPECT_NEAR(deg(ComputeMidheaven(rad(c.ramc))), c.midheaven, c.tolerance);
        }
    }

    // West of Greenwich beyond the sidereal time: 2 PI is added (exact).
    const double ramc = ComputeRamc(0.2, 2.0);
    // ComputeRamc(0.2, 2.0): 0.2 - 2.0 = -1.8 radians is below zero, so one turn is added, about
    // 4.483 radians or 256.9 degrees; EXPECT_DOUBLE_EQ allows four units in the last place.
    EXPECT_DOUBLE_EQ(ramc, 4.48318530717958);
    EXPECT_NEAR(deg(ComputeMidheaven(ramc)), 257.92, 0.005);
    // At the equator, RAMC 0: ascendant 90 degrees (to 1e-9), midheaven 0.
    EXPECT_NEAR(deg(AscendantFor(0, 0)), 90, 1e-9);
    // EXPECT_EQ, not NEAR: RAMC 0 must give exactly 0, not a full turn left over from the
    // reduction.
    EXPECT_EQ(ComputeMidheaven(0), 0);
}

TEST(Angles, AscendantMatchesTheClosedFormBelowThePolarCircles)
{
    // The Napier form equals atan2(cos R, -(sin R cos e + tan P sin e)), e = 1.98 - PI/2, to 1e-11.
    const double e = 1.98 - PI / 2;
    // Latitudes -66 to 66 in steps of 6 (23 values) and RAMC 1 to 358 in steps of 7 (52 values):
    // 1196 pairs in all.
    for (double latitude = -66; latitude <= 66; latitude += 6)
        for (double ramc = 1; ramc < 360; ramc += 7) {
            const double P = rad(latitude), R = rad(ramc);
            const double closed =
                ReduceAngle(std::atan2(std::cos(R), -(std::sin(R) * std::cos(e) + std::tan(P) * std::sin(e))));
            // The tolerance is 1e-9 radians; the latitude and RAMC streamed after it name the
            // failing point.
            EXPECT_NEAR(AscendantFor(P, R), closed, 1e-9) << latitude << " " << ramc;
        }
}

TEST(Houses, CuspTables)
{
    // Each case gives four cusps from a worked example; cusp 5 is derived from cusp 11, and the
    // mark order and radii are checked for every system.
    struct Case {
        double typedLatitude, ramc;
        const char *method;
        double c11, c12, c2, c3;
    } cases[] = {
        // Worked examples, rounded to 0.001 degree.
        {48.51, 0.5, "Placidus", 38.471, 80.334, 131.755, 152.607},
        {48.51, 0.5, "Regiomontanus", 42.042, 86.222, 134.944, 154.365},
        {48.51, 0.5, "Campanus", 27.663, 71.272, 141.959, 161.250},
        {-33.52, 200.5, "Placidus", 237.343, 271.545, 324.323, 350.571},
        {-33.52, 200.5, "Campanus", 234.159, 269.554, 329.692, 355.051},
    };
    for (const Case &c : cases) {
        const double phi = typedLatitude(c.typedLatitude);
        const double asc = AscendantFor(phi, rad(c.ramc));
        const auto marks = HouseCusps(c.method, phi, rad(c.ramc), asc);
        ASSERT_EQ(marks.size(), 8u) << c.method;
        // Marks come in pairs of opposite cusps, 11 with 5, 3 with 9, 12 with 6, 2 with 8; the
        // angles 1, 4, 7 and 10 are not among them.
        const char *order[] = {"11", "5", "3", "9", "12", "6", "2", "8"};
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(marks[i].label, order[i]);
        EXPECT_NEAR(cusp(marks, "11"), c.c11, 0.0005) << c.method << " " << c.typedLatitude;
        EXPECT_NEAR(cusp(marks, "12"), c.c12, 0.0005) << c.method << " " << c.typedLatitude;
        EXPECT_NEAR(cusp(marks, "2"), c.c2, 0.0005) << c.method << " " << c.typedLatitude;
        EXPECT_NEAR(cusp(marks, "3"), c.c3, 0.0005) << c.method << " " << c.typedLatitude;
        // Cusp 5 faces cusp 11: Paris Placidus gives 38.471 + 180 = 218.471, and fmod brings the
        // southern 237.343 + 180 = 417.343 back to 57.343.
        EXPECT_NEAR(cusp(marks, "5"), std::fmod(c.c11 + 180, 360), 0.0005);
        // Only the first mark's radii are checked: 225 outside for Placidus, 220 for the other two
        // systems, 190 inside for all three.
        EXPECT_EQ(marks[0].outerRadius, std::string(c.method) == "Placidus" ? 225 : 220);
        EXPECT_EQ(marks[0].innerRadius, 190);
    }
    // The ascendants of the two tables, 114.859 and 302.133 degrees, to the same 0.001 rounding,
    // tighter than the 0.01 of the Angles test.
    EXPECT_NEAR(deg(AscendantFor(typedLatitude(48.51), rad(0.5))), 114.859, 0.0005);
    EXPECT_NEAR(deg(AscendantFor(typedLatitude(-33.52), rad(200.5))), 302.133, 0.0005);

    // Campanus at the equator: the limit of its ratio, no NaN.
    for (const CuspMark &m : HouseCusps("Campanus", 0, rad(30), AscendantFor(0, rad(30))))
        EXPECT_TRUE(std::isfinite(m.longitude)) << m.label;
    // Passing 0 as the ascendant still gives this cusp 11, so at the equator Campanus takes cusp
    // 11 from RAMC alone: the ascendant of RAMC 30 - 60 = -30 degrees.
    EXPECT_NEAR(cusp(HouseCusps("Campanus", 0, rad(30), 0), "11"),
                deg(AscendantFor(0, rad(30) - rad(60))), 1e-9); // meridian distance 90 - 30
    // An unknown system name gives no marks at all, not some default system.
    EXPECT_TRUE(HouseCusps("Koch", 0.8, 1, 2).empty());
}

TEST(Houses, OldEqualHousesAndHouseOfPoint)
{
    // With the ascendant at 10 degrees, cusp 1 sits 15 degrees before it at 355, then every 30
    // degrees: 25, 55, up to 325, wrapped by fmod; the labels carry a leading space, " 1" to "
    // 12".
    const auto marks = HouseCusps("Ancienne", 0.8, 1, rad(10));
    ASSERT_EQ(marks.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(marks[static_cast<std::size_t>(i)].label, " " + std::to_string(i + 1));
        EXPECT_NEAR(deg(marks[static_cast<std::size_t>(i)].longitude), std::fmod(355 + 30 * i, 360), 1e-9);
    }
    struct Case {
        double longitude;
        const char *system;
        const char *house;
    } cases[] = {
        {99, "Placidus", "XII"}, {100, "Placidus", "I"},  {40, "Campanus", "XI"},
        {280, "Regiomontanus", "VII"}, {86, "Ancienne", "I"}, {84, "Ancienne", "XII"},
        {115, "Ancienne", "II"}, {99.9, "Ancien", "XII"}, // only the exact name shifts the houses
    };
    for (const Case &c : cases)
        EXPECT_EQ(HouseOfPoint(rad(c.longitude), rad(100), c.system), c.house) << c.longitude << " " << c.system;
}

TEST(Aspects, OrbsAndLists)
{
    struct Case {
        double a, b;
        std::optional<AspectKind> kind;
    } cases[] = {
        {355, 3, AspectKind::Conjunction}, {10, 250, AspectKind::Trine},  {0, 180.5, AspectKind::Opposition},
        {0, 190, std::nullopt},            {0, 60, AspectKind::Sextile},  {0, 64, std::nullopt},
        {0, 10, std::nullopt},             {0, 171, std::nullopt},        {0, 112, std::nullopt},
        {0, 84, std::nullopt},             {0, 90, AspectKind::Square},   {0, 56, std::nullopt},
    };
    // Separations go the short way round: 355 and 3 are 8 apart, 10 and 250 are 120. The misses
    // bound each orb: conjunction under 10, trine under 8, square under 6, sextile under 4,
    // opposition under 9, since 171 and 190 (170 away) both fail.
    for (const Case &c : cases)
        EXPECT_EQ(AspectBetween(rad(c.a), rad(c.b)), c.kind) << c.a << " " << c.b;

    AspectPoints points;
    // Points 7 + 41 i degrees; four are then moved so that pair 0-4 makes a trine (10 and 130) and
    // pair 3-5 a square (200 and 290).
    for (std::size_t i = 0; i < 12; ++i)
        points[i] = {kPointNames[i], rad(7 + 41.0 * static_cast<double>(i))};
    points[0].longitude = rad(10);
    points[4].longitude = rad(130); // Jupiter trine the Sun
    points[3].longitude = rad(200);
    points[5].longitude = rad(290); // Mars square Saturn
    // The pair key joins the two point names in index order; the quality is F for this favourable
    // aspect and D for the unfavourable square, as the lines spell out.
    const auto trine = AspectOfPair(points, 0, 4);
    ASSERT_TRUE(trine);
    EXPECT_EQ(trine->pairKey, "SOLEIL-JUPITER");
    EXPECT_EQ(trine->quality, "F");
    EXPECT_EQ(trine->line, "\r\nTrigone : SOLEIL-JUPITER     Aspect Favorable");
    const auto square = AspectOfPair(points, 3, 5);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->line, "\r\nCarré : MARS-SATURNE    Aspect Défavorable");
    EXPECT_EQ(square->quality, "D");
    const std::string list = AspectListText(points);
    EXPECT_EQ(list.rfind("\r\n\r\n     LES  ASPECTS", 0), 0u);
    EXPECT_NE(list.find("\r\nTrigone : SOLEIL-JUPITER"), std::string::npos);
    EXPECT_LT(list.find("SOLEIL-JUPITER"), list.find("MARS-SATURNE")); // i, then j, in order
}

TEST(Signs, BoundsComeFromPi)
{
    // The two literals lie one step of their last digit on either side of the 30-degree bound, so
    // SignOf is held to that bound exactly as the program derives it from PI.
    EXPECT_EQ(SignOf(0.5235987755982984), "Taureau");
    EXPECT_EQ(SignOf(0.5235987755982983), "Bélier");
    EXPECT_EQ(SignOf(0), "Bélier");
    // Just under a full turn is still Poissons; 11 PI / 6, where Poissons starts, belongs to it,
    // and PI opens Balance.
    EXPECT_EQ(SignOf(6.2831853071795), "Poissons");
    EXPECT_EQ(SignOf(11 * PI / 6), "Poissons");
    EXPECT_EQ(SignOf(PI), "Balance");
    const char *all[] = {"Bélier", "Taureau", "Gémeaux",    "Cancer",     "Lion",    "Vierge",
                         "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(SignOf(rad(30 * n + 15)), all[n]);
}

TEST(Bodies, KeplerStepPlutoRulesAndTheSouthernMoon)
{
    // The slots as the formulas below use them: 1 and 2 with 3 and 4 give M, 7 plays e in Kepler's
    // equation and the true anomaly, 6 with 2 gives the sidereal time, and 8 sets the number of
    // iterations.
    OrbitElements sun{};
    sun[0] = 0.4091;
    sun[1] = 4.88;
    sun[2] = 0.0172;
    sun[3] = 4.9;
    sun[4] = 8e-7;
    sun[5] = 1.0;
    sun[6] = 1.75;
    sun[7] = 0.0167;
    sun[8] = 0; // one iteration: E = M + e sin M
    const double d = 1000;
    const SunStep step = SunStepFromElements(sun, d, 0, false);
    // T in centuries of 36525 days: d = 1000 gives T = 0.0274, so the T squared terms add only
    // about 4e-9 and 6e-9 radians.
    const double T = d / 36525;
    const double M = (sun[1] + sun[2] * d + 5.2e-6 * T * T) - (sun[3] + sun[4] * d + 7.9e-6 * T * T);
    const double E = M + sun[7] * std::sin(M);
    const double v = 2 * std::atan(std::sqrt((1 + sun[7]) / (1 - sun[7])) * std::tan(E / 2));
    // The longitude is perihelion plus true anomaly, taken into one turn; 1e-15 radians leaves
    // room only for rounding.
    EXPECT_NEAR(step.longitude, ReduceAngle(sun[3] + sun[4] * d + 7.9e-6 * T * T + v), 1e-15);
    // 1.75 + 0.0172 × 1000 = 18.95 radians before ReduceAngle takes whole turns off.
    EXPECT_NEAR(step.siderealTime, ReduceAngle(1.75 + 0.0172 * d), 1e-12);

    // Pluto: M = L, the perihelion rate plays no part, u = v + E3.
    OrbitElements pluto = sun;
    pluto[1] = 1.2;
    pluto[2] = 7e-5;
    pluto[3] = 2.0;
    pluto[4] = 0;
    pluto[5] = 39.5;
    pluto[6] = 0.3;
    pluto[7] = 0.25;
    pluto[8] = 30;
    pluto[9] = 1.9;
    pluto[10] = 1e-6;
    // PlanetFromElements leaves u in slot 12 of the elements passed to it, read back here and
    // after each change.
    const BodyPosition first = PlanetFromElements(step, pluto, 8, d, 0);
    const double u = pluto[12];
    OrbitElements changed = pluto;
    changed[4] = 0.5;
    const BodyPosition second = PlanetFromElements(step, changed, 8, d, 0);
    // Bit-equal longitudes with a perihelion rate of 0 and of 0.5: the rate reaches nothing
    // Pluto's longitude depends on.
    EXPECT_EQ(first.longitude, second.longitude);
    EXPECT_EQ(changed[12], u);
    changed[3] = 2.5; // only shifts u by the same amount
    PlanetFromElements(step, changed, 8, d, 0);
    // u moves by exactly the 0.5 added to slot 3, since with M = L the true anomaly does not
    // depend on slot 3.
    EXPECT_NEAR(changed[12] - u, 0.5, 1e-12);

    // The Moon with F at 270 degrees: its latitude comes out just below 2 PI.
    const double k = 3.14159265358979 / 180;
    const double rate = 0.229971503 + 0.0009242202907;
    // Solves for the day at which the argument written here, start plus rate times the day,
    // reaches 270 degrees; the loop adds whole periods of it, TWO_PI / rate, only if that day came
    // out negative.
    double moonDay = (THREE_HALF_PI - (0.5799850742 - 4.186723222)) / rate;
    while (moonDay < 0)
        moonDay += TWO_PI / rate;
    const BodyPosition moon = MoonFromElements(sun, moonDay, 0);
    // Latitude comes back between 0 and 2 PI: a southern 5.128 degrees reads as 2 PI less that, so
    // the bounds hold it within 6 degrees below the full turn.
    EXPECT_GT(moon.latitude, TWO_PI - 6 * k);
    EXPECT_LT(moon.latitude, TWO_PI);
    EXPECT_NEAR(moon.latitude, TWO_PI - 5.128 * k, 0.6 * k); // the main term, give or take the others
    EXPECT_TRUE(std::isfinite(moon.declination));
}

TEST(Ephemeris, RecordsLayoutAndSlots)
{
    SunRecord sunRecord{"SOLEIL", 0.409, 4.88, 0.0172, 4.9, 8e-7, 1.00001, 1.75, 0.0167, 12};
    const std::string sunBytes = encodeSunRecord(sunRecord);
    // A Sun record is 73 bytes: the name is followed by a space, and the record ends with the
    // iteration count 12 as a little-endian 16-bit integer.
    ASSERT_EQ(sunBytes.size(), 73u);
    EXPECT_EQ(sunBytes.substr(0, 7), "SOLEIL ");
    EXPECT_EQ(sunBytes.substr(71), std::string("\x0C\x00", 2));
    PlanetRecord plutoRecord{"PLUTON", 1.2, 7e-5, 2.0, 0, 39.5, 0.3, 0.25, 30, 1.9, 1e-6};
    const std::string planetBytes = encodePlanetRecord(plutoRecord);
    // A planet record is 81 bytes; bytes 63 and 64 hold its count 30 the same way.
    ASSERT_EQ(planetBytes.size(), 81u);
    EXPECT_EQ(planetBytes.substr(63, 2), std::string("\x1E\x00", 2));
    EXPECT_EQ(decodePlanetRecord(planetBytes).E10, 1e-6);

    MemoryStore sunFile(sunBytes);
    // Seven zero-filled records come first: ReadPlanetRecord with index 8 reads the record at 7 ×
    // 81 = 567 bytes, so planet k lives at (k - 1) × 81.
    MemoryStore planetFile(std::string(7 * 81, '\0') + planetBytes);
    const Ephemeris files{&sunFile, &planetFile};
    OrbitElements el{};
    ReadSunRecord(files, el);
    ReadPlanetRecord(files, 8, el);
    EXPECT_EQ(el[0], 0.409); // slot 0 stays the Sun's obliquity
    EXPECT_EQ(el[5], 39.5);
    EXPECT_EQ(el[8], 30);
    EXPECT_EQ(el[9], 1.9);

    // Missing, short or damaged files are named, and no chart comes of them.
    EXPECT_NE(CheckEphemeris({nullptr, &planetFile})->find("Soleil.pdb"), std::string::npos);
    EXPECT_NE(CheckEphemeris({&sunFile, nullptr})->find("Planet.pdb"), std::string::npos);
    MemoryStore shortSun(sunBytes.substr(0, 40));
    EXPECT_NE(CheckEphemeris({&shortSun, &planetFile})->find("Soleil.pdb"), std::string::npos);
    // Pluto alone after seven zeroed records fails: the blank records count as damage, they are
    // not skipped.
    EXPECT_NE(CheckEphemeris({&sunFile, &planetFile})->find("Planet.pdb"), std::string::npos); // records 1..7 blank
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += planetBytes;
    MemoryStore planets(eight);
    // Eight whole records pass, even eight copies of the same one.
    EXPECT_FALSE(CheckEphemeris({&sunFile, &planets}));
    SunRecord broken = sunRecord;
    // A NaN in the Sun's seventh value is refused, and ComputeChart refuses it too at an ordinary
    // latitude of 45.
    broken.E7 = std::nan("");
    MemoryStore brokenSun(encodeSunRecord(broken));
    EXPECT_TRUE(CheckEphemeris({&brokenSun, &planets}));

    StudyInput input;
    input.latitude = rad(45);
    EXPECT_FALSE(ComputeChart(input, "Placidus", {&brokenSun, &planets}).ok());
    // Near the poles: 67 and -66.6 are refused with a message naming the polar circle, while 66.4
    // north still gives a chart.
    input.latitude = rad(67);
    const ChartResult polar = ComputeChart(input, "Placidus", {&sunFile, &planets});
    EXPECT_FALSE(polar.ok());
    EXPECT_NE(polar.error.find("cercle polaire"), std::string::npos);
    input.latitude = rad(-66.6);
    EXPECT_FALSE(ComputeChart(input, "Placidus", {&sunFile, &planets}).ok());
    input.latitude = rad(66.4);
    EXPECT_TRUE(ComputeChart(input, "Placidus", {&sunFile, &planets}).ok());
}

TEST(Bodies, KeplerStepsStopOnlyWhereTheyWouldChangeNothing)
{
    // The shipped files ask for 31 steps; an eccentric orbit far from its
    // epoch gives the same anomaly as every one of them taken.
    OrbitElements el{};
    el[0] = 0.409;
    el[1] = 4.87;
    el[2] = 0.0172;
    el[3] = 4.91;
    el[5] = 1.0;
    el[7] = 0.2056;
    // el[8] = 30 asks for 31 steps, as the reference loop below takes them: i runs from 0 to 30.
    el[8] = 30;
    // A day before the epoch and two far after it.
    for (const double d : {-200.5, 18250.25, 45000.75}) {
        const double T = d / 36525;
        const double M = (el[1] + el[2] * d + 5.2e-6 * T * T) - (el[3] + el[4] * d + 7.9e-6 * T * T);
        double E = M;
        for (int i = 0; i <= 30; ++i)
            E = M + el[7] * std::sin(E);
        const double v = 2 * std::atan(std::sqrt((1 + el[7]) / (1 - el[7])) * std::tan(E / 2));
        const SunStep step = SunStepFromElements(el, d, 0, false);
        // EXPECT_EQ: any step the engine leaves out must be one that would not change E to the
        // bit.
        EXPECT_EQ(step.longitude, ReduceAngle(el[3] + el[4] * d + 7.9e-6 * T * T + v)) << d;
        // x uses E directly through 1 - e cos E, so a differently stopped iteration would show
        // here even where the longitude agreed.
        EXPECT_EQ(step.x, el[5] * (1 - el[7] * std::cos(E)) * std::cos(step.longitude)) << d;
    }
}

TEST(Ephemeris, ShortOrDamagedPlanetFileNamesThePlanet)
{
    const std::string sun = encodeSunRecord({"SOLEIL", 0.409, 4.87, 0.0172, 4.91, 8e-7, 1.0, 1.73, 0.0167, 10});
    std::string planets;
    // Eight distinct records, P1 to P8, with values scaled by their number, all asking for 30
    // steps.
    for (int k = 1; k <= 8; ++k)
        planets += encodePlanetRecord({"P" + std::to_string(k), 0.1 * k, 0.01 / k, 1.0, 1e-7, 0.4 * k, 0.05, 0.01 * k,
                                       30, 0.7, -1e-6});
    MemoryStore sunFile(sun);
    MemoryStore whole(planets);
    ASSERT_EQ(CheckEphemeris({&sunFile, &whole}), std::nullopt);

    // Cut sizes: 0 and 80 leave no whole first record, 4 × 81 + 40 = 364 ends inside the fifth, 7
    // × 81 = 567 and 8 × 81 - 1 = 647 leave the eighth absent or partial; each message names that
    // first missing planet.
    const std::pair<std::size_t, const char *> cuts[] = {
        {0, "(planète 1 absente)"}, {80, "(planète 1 absente)"}, {4 * 81 + 40, "(planète 5 absente)"},
        {7 * 81, "(planète 8 absente)"}, {8 * 81 - 1, "(planète 8 absente)"}};
    for (const auto &[size, words] : cuts) {
        MemoryStore cut(planets.substr(0, size));
        const auto error = CheckEphemeris({&sunFile, &cut});
        ASSERT_TRUE(error) << size;
        EXPECT_NE(error->find("trop court " + std::string(words)), std::string::npos) << *error;
        EXPECT_FALSE(ComputeChart(StudyInput{}, "Placidus", {&sunFile, &cut}).ok());
    }

    // Bytes after the eight records (a file grown huge) are never read.
    MemoryStore grown(planets + std::string(1 << 20, '\x7F'));
    EXPECT_EQ(CheckEphemeris({&sunFile, &grown}), std::nullopt);

    // The first record that cannot be elements is named, whatever follows.
    std::string damaged = planets;
    // The third record becomes one whose seventh value, e in the Kepler step, is 1.5, and the file
    // is then cut to six records; the damaged third is named although the file is also short.
    damaged.replace(2 * 81, 81, encodePlanetRecord({"MARS", 1, 0.01, 1, 0, 1.5, 0.03, 1.5, 30, 0.8, 0}));
    damaged.resize(6 * 81);
    MemoryStore damagedFile(damaged);
    const auto error = CheckEphemeris({&sunFile, &damagedFile});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("abîmé (planète 3)"), std::string::npos) << *error;
}

TEST(Ephemeris, OrbitTooSmallToBeABodysIsDamaged)
{
    // A semi-major axis a hair above zero once passed and left Pluto's
    // declination no number at all.
    const ShippedFiles shipped = shippedFiles();
    // Bytes of the shipped files, so only the changed value differs from a real chart.
    const std::string sun = shipped.sun->read(0, kSunRecordSize);
    const std::string planets = shipped.planets->read(0, 8 * kPlanetRecordSize);
    // Zero, a subnormal, a tiny and a small semi-major axis: each must be refused.
    for (const double axis : {0.0, 2.33e-317, 1e-9, 0.005}) {
        PlanetRecord pluto = decodePlanetRecord(std::string_view(planets).substr(7 * 81, 81));
        pluto.E5 = axis;
        std::string damaged = planets;
        damaged.replace(7 * 81, 81, encodePlanetRecord(pluto));
        MemoryStore sunFile(sun), planetFile(damaged);
        const ChartResult chart = ComputeChart(person(kMarie), "Placidus", {&sunFile, &planetFile});
        ASSERT_FALSE(chart.ok()) << axis;
        EXPECT_NE(chart.error.find("« Planet.pdb » est abîmé (planète 8)"), std::string::npos) << chart.error;

        SunRecord record = decodeSunRecord(sun);
        record.E5 = axis;
        MemoryStore damagedSun(encodeSunRecord(record)), wholePlanets(planets);
        // value_or turns a missing error into a text without the phrase, so an accepted file fails
        // the check instead of dereferencing an empty optional.
        EXPECT_NE(CheckEphemeris({&damagedSun, &wholePlanets}).value_or("").find("« Soleil.pdb » est abîmé"),
                  std::string::npos)
            << axis;
    }
}

TEST(Chart, BodiesAreThoseOfTheFilesReadBodyByBody)
{
    // The chart reads the files once; each body computed on its own, reading
    // the records it needs in the same order, comes out the same to the bit.
    const ShippedFiles shipped = shippedFiles();
    const Ephemeris files = shipped.ephemeris();
    for (const PersonFields &fields : {kMarie, kSouth}) {
        const StudyInput input = person(fields);
        // Each person twice: bodies on the birth day, then on a set sky day of 46000.5.
        for (const std::optional<double> skyDay : {std::optional<double>(), std::optional<double>(46000.5)}) {
            const ChartState previous;
            const ChartResult chart = ComputeChart(input, "Placidus", files, skyDay, &previous);
            ASSERT_TRUE(chart.ok()) << chart.error;
            // Bodies are computed for the sky day when one is given, else for the birth day.
            const double day = skyDay.value_or(input.ephemerisDay);
            const double h = input.decimalHours;
            // One el is handed to each call in turn, as in the chart: ReadPlanetRecord leaves slot
            // 0, the Sun's obliquity, in place, so every planet sees what the Sun left there.
            OrbitElements el{};
            std::array<BodyPosition, 10> bodies;
            bodies[0] = ComputeSun(files, el, day, h);
            for (int k = 1; k <= 8; ++k)
                bodies[static_cast<std::size_t>(k)] = ComputePlanet(files, el, k, day, h);
            bodies[9] = ComputeMoon(files, el, day, h);
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                EXPECT_EQ(chart.state.points[i].longitude, bodies[i].longitude) << fields.firstName << ' ' << i;
                EXPECT_EQ(chart.state.points[i].declination, bodies[i].declination) << fields.firstName << ' ' << i;
            }
            // The chart's sidereal time is the one carried by the Moon's position, the last body
            // computed.
            EXPECT_EQ(chart.state.SiderealTime, bodies[9].siderealTime);
            OrbitElements own{};
            // The RAMC always comes from the birth day's sidereal time, on fresh elements, even
            // when the bodies are drawn for a sky day.
            const double ownSiderealTime = ComputeSunStep(files, own, input.ephemerisDay, h, false).siderealTime;
            EXPECT_EQ(chart.state.Ramc, ComputeRamc(ownSiderealTime, input.longitude));
        }
    }
}

TEST(SkyOfTheDay, DateAnswers)
{
    const auto sky = skyEphemerisDay("14/07/2001");
    ASSERT_TRUE(sky);
    EXPECT_EQ(DayNumber(14, 7, 2001), 731045);
    EXPECT_EQ(sky->ephemerisDay, 36720.5);
    EXPECT_EQ(sky->weekdayName, "Samedi");
    EXPECT_EQ(sky->line, "Ciel du :Samedi  14/07/2001");
    // A single-digit day and month are accepted and echoed in the line as typed.
    EXPECT_EQ(skyEphemerisDay("4/7/2001")->line, "Ciel du :Mercredi  4/7/2001");
    // Empty text, words, 31 February and a two-digit year all give no answer.
    for (const char *bad : {"", "demain", "31/02/2001", "14/07/01"})
        EXPECT_FALSE(skyEphemerisDay(bad)) << bad;
}

TEST(DataPanel, DotHashPattern)
{
    // dotHash rounds to two decimals, drops trailing zeros and a leading zero, and always writes
    // the separator: 5 gives "5,", 0.25 gives ",25", 359.999 rounds up to "360,", and -0.001
    // rounds to zero with no sign left.
    struct Case {
        double value;
        const char *comma;
    } cases[] = {
        {123.456, "123,46"}, {123.3, "123,3"}, {5, "5,"},     {0.25, ",25"},   {-23.44, "-23,44"},
        {359.999, "360,"},   {0, ","},         {-0.001, ","}, {45.3045, "45,3"}, {-0.5, "-,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dotHash(c.value, ","), c.comma) << c.value;
    // The separator is the one passed; below, 45.5125 degrees is 45 degrees 30.75 minutes, that is
    // 30 minutes 45 seconds, written 45.3045, which shows as "45,3" like the table's case.
    EXPECT_EQ(dotHash(123.456, "."), "123.46");
    // 45.5125 degrees of sidereal time read as degrees and minutes: 45,3.
    EXPECT_EQ(dotHash(DecimalToDegMinSec(45.5125), ","), "45,3");
}
