// The computed chart: sidereal time, RAMC, the angles, the twelve points
// with their signs and houses, and the house marks the wheel draws.
#pragma once

#include "astro/aspects.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "study/studyinput.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace augurelle {

struct ChartPoint {
    std::string name;
    double longitude = 0;
    double declination = 0; // 0 for the ascendant and the midheaven
    std::string sign;
    std::string house;
};

struct ChartState {
    double SiderealTime = 0;
    double Ramc = 0;
    double Ascendant = 0;
    double Midheaven = 0;
    std::array<ChartPoint, 12> points; // SOLEIL, MERCURE ... PLUTON, LUNE, Ascendant, Milieu Ciel
    std::string SunSign;
};

// Names of the points by index, and of the ten bodies' markers.
extern const std::array<const char *, 12> kPointNames;
// Inner radius of each body's marker on the wheel (index 0..9).
extern const std::array<int, 10> kBodyInnerRadius;

struct ChartResult {
    ChartState state;
    // Every mark the wheel draws: ASC, DES, MC, FC, then the house cusps.
    std::vector<CuspMark> marks;
    // Why no chart could be computed (files, polar latitude); the state is
    // then untouched and nothing may be drawn.
    std::string error;
    bool ok() const { return error.empty(); }
    // Said beside a chart that could be computed but is less sure: a date
    // outside the years the ephemeris was checked for.
    std::string warning;
};

// The years the ephemeris' accuracy is known for (01/01/1900 to 31/12/2100).
constexpr int kFirstCheckedYear = 1900;
constexpr int kLastCheckedYear = 2100;

// Beyond the polar circles the ecliptic can lie in the horizon and the
// houses have no meaning.
constexpr double kPolarLatitudeDegrees = 66.5;

// Computes a chart for the study input and house system. With a sky date
// (an ephemeris day at 12h), the bodies are those of that day in the
// study's own houses, and `previous.SunSign` is kept.
ChartResult ComputeChart(const StudyInput &input, const std::string &houseSystemName, const Ephemeris &files,
                         std::optional<double> skyEphemerisDay = std::nullopt,
                         const ChartState *previous = nullptr);

AspectPoints AspectPointsOf(const ChartState &state);

// The answer to the sky-of-the-day prompt (JJ/MM/AAAA, one-digit day and
// month accepted): the ephemeris day of that date at 12h, its weekday name,
// and the line printed on the chart; nothing when it is not a date.
struct SkyDate {
    double ephemerisDay = 0;
    std::string date; // JJ/MM/AAAA
    std::string weekdayName;
    std::string line; // "Ciel du :" weekday, two blanks, the answer
};
std::optional<SkyDate> skyEphemerisDay(std::string_view answer);

// The chart a request asks for, computed once for the window and the
// command line alike: the study's own chart, or with a sky date the bodies
// of that day at 12h in the study's own houses, with the study's own Sun
// sign (computed from its own moment first).
ChartResult ComputeRequestedChart(const StudyInput &input, const std::string &houseSystemName,
                                  const Ephemeris &files, const std::optional<SkyDate> &sky = std::nullopt);

// The data panel's text (".##" numbers with the given decimal separator).
std::string DataPanelText(const ChartState &state, std::string_view decimalSeparator);
// 123.456 -> "123,46"; 5 -> "5,"; 0.25 -> ",25"; -23.44 -> "-23,44".
std::string dotHash(double value, std::string_view decimalSeparator);

} // namespace augurelle
