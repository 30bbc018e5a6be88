/*
 * Builds an astrological chart from a study input and formats it for display. ComputeChart first
 * reads and checks the ephemeris records and rejects non-finite or polar birth data. It then
 * derives sidereal time, RAMC, ascendant and midheaven, the wheel's angle and cusp marks, and the
 * ten bodies with their signs and houses. ComputeRequestedChart runs it for the study's own moment
 * and, given a sky date, runs it again for that day, passing the first state so the study's Sun
 * sign is kept. The remaining functions build aspect points, parse a sky-date answer and write the
 * data panel text.
 */
#include "astro/chart.h"

#include "astro/bodies.h"
#include "astro/calendar.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace augurelle {

// The order matches ChartState::points: 0 Sun, 1 to 8 Mercury to Pluto, 9 Moon, 10 Ascendant, 11
// Midheaven; ComputeChart writes each point at its index here.
const std::array<const char *, 12> kPointNames = {"SOLEIL",  "MERCURE", "VENUS",     "MARS",
                                                  "JUPITER", "SATURNE", "URANUS",    "NEPTUNE",
                                                  "PLUTON",  "LUNE",    "Ascendant", "Milieu Ciel"};
// One radius per body index 0 to 9, shrinking by 5 pixels from the Sun's 110 to the Moon's 65; the
// two angles at 10 and 11 have none.
const std::array<int, 10> kBodyInnerRadius = {110, 105, 100, 95, 90, 85, 80, 75, 70, 65};

ChartResult ComputeChart(const StudyInput &input, const std::string &houseSystemName, const Ephemeris &files,
                         std::optional<double> skyDay, const ChartState *previous)
{
    ChartResult result;
    // The files are read once; every body is computed from their records.
    EphemerisRecords records;
    // The files are checked before the input, so a missing or damaged file is the error reported
    // even when the birth data is also unusable.
    if (auto error = ReadEphemeris(files, records)) {
        result.error = *error;
        return result;
    }
    // A NaN or infinite field would carry through every trigonometric step, so it is refused here
    // with an error rather than giving a chart of NaNs.
    if (!std::isfinite(input.latitude) || !std::isfinite(input.longitude) ||
        !std::isfinite(input.ephemerisDay) || !std::isfinite(input.decimalHours)) {
        result.error = "Les données de la personne ne permettent pas de calculer un thème.";
        return result;
    }
    // Latitude is in radians: 66.5° is about 1.1606 rad, and a latitude of exactly 66.5°, north or
    // south, is already refused.
    if (std::fabs(input.latitude) * 180 / PI >= kPolarLatitudeDegrees) {
        result.error =
            "La latitude de naissance est au-delà du cercle polaire (66° 30′) : l'écliptique peut s'y "
            "confondre avec l'horizon, et l'ascendant comme les maisons n'y ont pas de sens. Le thème "
            "n'est pas calculé.";
        return result;
    }
    ChartState &s = result.state;
    if (previous) s.SunSign = previous->SunSign;
    OrbitElements el{};
    const double d = input.ephemerisDay;
    const double h = input.decimalHours;
    const double phi = input.latitude;

    LoadSunElements(records.sun, el);
    s.SiderealTime = ComputeSiderealTime(el, d, h);
    s.Ramc = ComputeRamc(s.SiderealTime, input.longitude);
    s.Ascendant = AscendantFor(phi, s.Ramc);
    s.Midheaven = ComputeMidheaven(s.Ramc);

    ChartPoint &asc = s.points[10];
    asc = {kPointNames[10], s.Ascendant, 0, SignOf(s.Ascendant), "I"};
    // Angle marks use outer radius 230 and inner 0; the four always come first in `marks`, ahead
    // of any cusps.
    result.marks.push_back({"ASC", s.Ascendant, 230, 0});
    result.marks.push_back({"DES", OppositeAngle(s.Ascendant), 230, 0});
    ChartPoint &mc = s.points[11];
    mc = {kPointNames[11], s.Midheaven, 0, SignOf(s.Midheaven), "X"};
    result.marks.push_back({"MC", s.Midheaven, 230, 0});
    result.marks.push_back({"FC", OppositeAngle(s.Midheaven), 230, 0});
    // An unrecognised house system name adds no cusp marks, leaving only ASC, DES, MC and FC.
    for (CuspMark &mark : HouseCusps(houseSystemName, phi, s.Ramc, s.Ascendant))
        result.marks.push_back(std::move(mark));

    // The bodies: of the study's moment, or of the chosen day at 12h (the
    // hour of the sidereal time stays the study's).
    const double bodyDay = skyDay ? *skyDay : d;
    // Each call overwrites s.SiderealTime with the value the body's computation returns, so the
    // state keeps the one from the last body placed, the Moon.
    auto place = [&](int index, const BodyPosition &position) {
        ChartPoint &p = s.points[static_cast<std::size_t>(index)];
        p.name = kPointNames[static_cast<std::size_t>(index)];
        p.longitude = position.longitude;
        p.declination = position.declination;
        p.sign = SignOf(position.longitude);
        p.house = HouseOfPoint(position.longitude, s.Ascendant, houseSystemName);
        s.SiderealTime = position.siderealTime;
    };
    place(0, ComputeSun(records, el, bodyDay, h));
    if (!skyDay) s.SunSign = s.points[0].sign;
    // Every planet starts from the same first step of the Sun.
    const SunStep sun = ComputeSunStep(records, el, bodyDay, h, false);
    for (int k = 1; k <= 8; ++k)
        place(k, ComputePlanet(records, sun, el, k, bodyDay, h));
    place(9, ComputeMoon(records, el, bodyDay, h));
    return result;
}

namespace {

// Before 01/01/1900 0 h or from 01/01/2101 0 h (Universal Time).
bool outsideCheckedYears(double ephemerisDay)
{
    // Both bounds are day numbers less the same offset; the range is half-open, so 01/01/2101 0 h
    // is already outside, and a NaN day fails both comparisons and counts as outside.
    const double first = DayNumber(1, 1, kFirstCheckedYear) - 694325;
    const double last = DayNumber(1, 1, kLastCheckedYear + 1) - 694325;
    return !(ephemerisDay >= first && ephemerisDay < last);
}

std::string checkedYearsWarning(const std::string &what)
{
    return "Attention : " + what + ", hors des années " + std::to_string(kFirstCheckedYear) + " à " +
           std::to_string(kLastCheckedYear) +
           " pour lesquelles la précision des éphémérides a été vérifiée ; les astres peuvent s'y écarter "
           "davantage de leur place réelle.";
}

// Day, month and year are cast to int before formatting as JJ/MM/AAAA.
std::string DateText(const StudyInput &input)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", static_cast<int>(input.day),
                  static_cast<int>(input.month), static_cast<int>(input.year));
    return buffer;
}

} // namespace

ChartResult ComputeRequestedChart(const StudyInput &input, const std::string &houseSystemName,
                                  const Ephemeris &files, const std::optional<SkyDate> &sky)
{
    // The study's own chart always comes first: its state supplies the Sun sign for a sky-date
    // chart, and its error, if any, is returned even when a sky date was asked for.
    ChartResult own = ComputeChart(input, houseSystemName, files);
    if (!sky || !own.ok()) {
        if (own.ok() && outsideCheckedYears(input.ephemerisDay))
            own.warning = checkedYearsWarning("le thème est calculé pour le " + DateText(input));
        return own;
    }
    // A second full computation, which reads the ephemeris files again; the warning checks the sky
    // day, not the birth day.
    ChartResult day = ComputeChart(input, houseSystemName, files, sky->ephemerisDay, &own.state);
    if (day.ok() && outsideCheckedYears(sky->ephemerisDay))
        day.warning = checkedYearsWarning("le ciel du jour est calculé pour le " + sky->date);
    return day;
}

AspectPoints AspectPointsOf(const ChartState &state)
{
    AspectPoints points;
    for (std::size_t i = 0; i < 12; ++i)
        points[i] = {state.points[i].name, state.points[i].longitude};
    return points;
}

std::optional<SkyDate> skyEphemerisDay(std::string_view answer)
{
    const auto date = readTypedDate(answer);
    if (!date) return std::nullopt;
    const double n = DayNumber(date->day, date->month, date->year);
    SkyDate sky;
    // The sky is taken at 12 h of the chosen date.
    sky.ephemerisDay = EphemerisDay(n, 12);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->day, date->month, date->year);
    sky.date = text;
    // An unknown weekday index gives an empty name rather than failing.
    sky.weekdayName = WeekdayName(WeekdayIndex(n)).value_or("");
    // The printed line repeats the answer as typed, trimmed of blanks, not the reformatted date.
    sky.line = "Ciel du :" + sky.weekdayName + "  " + trimBlanks(answer);
    return sky;
}

std::string dotHash(double value, std::string_view separator)
{
    // A non-finite value prints as the separator alone.
    if (!std::isfinite(value)) return std::string(separator);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 2);
    // Formatting the absolute value keeps the sign out of the digits; it is added back below.
    std::string digits(buffer, result.ptr); // "123.46"
    const auto dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string fraction = digits.substr(dot + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (whole == "0") whole.clear();
    // No minus for a value that rounds to zero: -0.001 gives "0.00", both parts become empty, and
    // the result is just the separator.
    const bool negative = value < 0 && !(whole.empty() && fraction.empty());
    return (negative ? "-" : "") + whole + std::string(separator) + fraction;
}

std::string DataPanelText(const ChartState &s, std::string_view sep)
{
    const std::string br = "\r\n";
    std::string text = "Données Astronomiques " + br + br + "Votre Signe = " + s.SunSign + br;
    // Sidereal time is converted from radians to degrees and passed through DecimalToDegMinSec
    // before formatting.
    text += "Point Vernal Naissance =  " + dotHash(DecimalToDegMinSec(180 * s.SiderealTime / PI), sep) + br;
    // All twelve points are listed, the angles included, each with name, longitude, declination,
    // sign and house on CRLF-separated lines.
    for (const ChartPoint &p : s.points) {
        text += br + p.name;
        text += br + "  Longitude = " + dotHash(180 * p.longitude / PI, sep);
        text += br + "  Déclinaison = " + dotHash(180 * p.declination / PI, sep);
        text += br + "       dans Signe : " + p.sign;
        text += br + "       et Maison : " + p.house;
    }
    text += AspectListText(AspectPointsOf(s));
    return text;
}

} // namespace augurelle
