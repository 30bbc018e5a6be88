// Feeds arbitrary bytes to the ephemeris reader as the pair "Soleil.pdb",
// "Planet.pdb" and computes a chart from them, as the chart window and
// "--theme" do.
//
// Layout of an input: byte 0 chooses the house system (and, with its high
// bit, a sky date), bytes 1-2 say where "Soleil.pdb" ends, the next 12 bytes
// make the person (six 16-bit numbers brought into the ranges the fields
// accept), and the rest is the two files.
//
// Checks: a file pair is refused with a French reason naming the file, or
// its records read back byte for byte; a computed chart has every point on
// the circle with a sign and a house, every cusp mark on the circle, and a
// drawing with finite coordinates only; a refused chart draws no wheel.
#include "astro/calendar.h"
#include "astro/chart.h"
#include "astro/ephemeris.h"
#include "chart/canvas.h"
#include "chart/wheel.h"
#include "encoding/encoding.h"
#include "records/personfiles.h"
#include "records/recordstore.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace augurelle;

namespace {

int number(const std::uint8_t *data, int index)
{
    return data[2 * index] << 8 | data[2 * index + 1];
}

bool onCircle(double longitude)
{
    return std::isfinite(longitude) && longitude >= 0 && longitude <= TWO_PI;
}

bool finitePoint(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t header = 3 + 12;
    if (size < header) return 0;
    static const char *const systems[] = {"Placidus", "Campanus", "Regiomontanus", "Ancienne"};
    const std::string houseSystem = systems[data[0] % 4];
    const bool withSky = (data[0] & 0x80) != 0;
    const std::string_view files(reinterpret_cast<const char *>(data) + header, size - header);
    const std::size_t split = static_cast<std::size_t>(data[1] << 8 | data[2]) % (files.size() + 1);
    const std::string sunBytes(files.substr(0, split));
    const std::string planetBytes(files.substr(split));

    // A person the fields accept: day 1-28, month 1-12, year 1600-2399,
    // latitude and longitude in degrees.minutes, hour in hours.minutes.
    const std::uint8_t *person = data + 3;
    StudyInput input;
    input.firstName = "Essai";
    input.day = static_cast<float>(1 + number(person, 0) % 28);
    input.month = static_cast<float>(1 + number(person, 1) % 12);
    input.year = static_cast<float>(1600 + number(person, 2) % 800);
    input.latitudeDegMin =
        static_cast<float>((number(person, 3) % 180 - 89) + (number(person, 3) / 180 % 60) / 100.0);
    input.longitudeDegMin =
        static_cast<float>((number(person, 4) % 360 - 179) + (number(person, 4) / 360 % 60) / 100.0);
    input.birthTime = static_cast<float>(number(person, 5) % 24 + (number(person, 5) / 24 % 60) / 100.0);
    Affichage(input);

    MemoryStore sunFile(sunBytes), planetFile(planetBytes);
    const Ephemeris ephemeris{&sunFile, &planetFile};
    EphemerisRecords records;
    const auto refused = ReadEphemeris(ephemeris, records);
    if (refused) {
        if (!encoding::isValidUtf8(*refused)) __builtin_trap();
        if (refused->find("Soleil.pdb") == std::string::npos &&
            refused->find("Planet.pdb") == std::string::npos)
            __builtin_trap();
    } else {
        // What was read is what the files hold, byte for byte.
        if (encodeSunRecord(records.sun) != sunBytes.substr(0, kSunRecordSize)) __builtin_trap();
        for (std::size_t k = 0; k < records.planets.size(); ++k)
            if (encodePlanetRecord(records.planets[k]) !=
                planetBytes.substr(k * kPlanetRecordSize, kPlanetRecordSize))
                __builtin_trap();
    }
    // Reading changes nothing in the files.
    if (sunFile.bytes() != sunBytes || planetFile.bytes() != planetBytes) __builtin_trap();

    std::optional<SkyDate> sky;
    if (withSky)
        sky = skyEphemerisDay(std::to_string(1 + data[1] % 28) + "/" + std::to_string(1 + data[2] % 12) +
                              "/2001");
    RecordingCanvas canvas;
    ChartDrawing drawing(canvas);
    const ChartResult chart = BuildChart(drawing, input, houseSystem, ephemeris, sky);

    if (refused) {
        if (chart.ok() || chart.error != *refused || !chart.marks.empty()) __builtin_trap();
    }
    if (!chart.ok()) {
        if (!encoding::isValidUtf8(chart.error)) __builtin_trap();
        for (const DrawOp &op : canvas.ops())
            if (op.kind == DrawOp::Kind::Circle) __builtin_trap(); // no wheel for a refused chart
        return 0;
    }
    const bool polar = std::fabs(input.latitude) * 180 / PI >= kPolarLatitudeDegrees;
    if (polar) __builtin_trap();

    static const std::array<const char *, 12> signs = {"Bélier",     "Taureau",    "Gémeaux", "Cancer",
                                                       "Lion",       "Vierge",     "Balance", "Scorpion",
                                                       "Sagittaire", "Capricorne", "Verseau", "Poissons"};
    for (const ChartPoint &point : chart.state.points) {
        if (!onCircle(point.longitude) || !std::isfinite(point.declination)) __builtin_trap();
        if (std::fabs(point.declination) > HALF_PI + 1e-9) __builtin_trap();
        bool known = false;
        for (const char *sign : signs)
            known = known || point.sign == sign;
        if (!known || point.house.empty() || point.house.size() > 4) __builtin_trap();
    }
    for (const CuspMark &mark : chart.marks)
        if (!onCircle(mark.longitude)) __builtin_trap();
    for (const DrawOp &op : canvas.ops())
        if (!finitePoint(op.a) || !finitePoint(op.b) || !std::isfinite(op.size)) __builtin_trap();
    if (!encoding::isValidUtf8(DataPanelText(chart.state, ","))) __builtin_trap();
    return 0;
}
