#include "study/localtime.h"

#include "study/numbertext.h"
#include "study/studyinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace augurelle {

namespace {

constexpr std::int64_t kDay = 86400;
// Half a year each way: far enough to see the other season's time.
constexpr std::int64_t kHalfYear = 182 * kDay;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string twoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// Local mean time: the zone's time before it took a standard time, marked
// "LMT" by the database, or any offset that is not a whole minute (Paris
// mean time, 0:09:21).
bool isMeanTime(const ZoneState &state)
{
    return state.abbreviation == "LMT" || state.offsetSeconds % 60 != 0;
}

// Summer time as the clocks mean it: some zones call their winter time the
// daylight-saving one, with a negative saving (Ireland).
bool isSummerTime(const ZoneState &state)
{
    return state.daylight && state.offsetSeconds > state.standardOffsetSeconds;
}
bool isNegativeSaving(const ZoneState &state)
{
    return state.daylight && state.offsetSeconds < state.standardOffsetSeconds;
}

// The French name of the time the clocks kept at `utc`.
std::string kindOfTime(const ZoneRules &rules, const std::string &zone, std::int64_t utc,
                       const ZoneState &state)
{
    if (isMeanTime(state)) return "temps moyen local";
    if (isSummerTime(state)) return "heure d'été";
    if (isNegativeSaving(state)) return "heure d'hiver";
    // Standard time: a winter time when the zone kept a summer time within
    // half a year, a summer one when its other season is the lower one.
    for (const std::int64_t other : {utc - kHalfYear, utc + kHalfYear}) {
        const auto then = rules.stateAt(zone, other);
        if (!then || isMeanTime(*then)) continue;
        if (isSummerTime(*then)) return "heure d'hiver";
        if (isNegativeSaving(*then)) return "heure d'été";
    }
    return "heure normale";
}

CivilTime roundedToMinute(std::int64_t seconds)
{
    return civilOf(floorDiv(seconds + 30, 60) * 60);
}

UtcReading readingOf(const ZoneRules &rules, const std::string &zone, std::int64_t utc,
                     const ZoneState &state)
{
    return {roundedToMinute(utc), state.offsetSeconds, kindOfTime(rules, zone, utc, state)};
}

std::string localText(const CivilTime &local)
{
    return HourText(local) + " du " + DateText(local);
}

} // namespace

std::int64_t secondsOf(const CivilTime &t)
{
    return daysFromCivil(t.year, t.month, t.day) * kDay + t.hour * 3600 + t.minute * 60;
}

CivilTime civilOf(std::int64_t seconds)
{
    const std::int64_t days = floorDiv(seconds, kDay);
    const std::int64_t rest = seconds - days * kDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return {static_cast<int>(y), m, d, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60)};
}

std::optional<LocalTimeConversion> ConvertLocalTime(const ZoneRules &rules, const std::string &zone,
                                                    const CivilTime &local)
{
    if (!rules.knows(zone)) return std::nullopt;
    const std::int64_t wall = secondsOf(local);
    // Every offset the zone used around that day; each one that gives back
    // the same local time is a reading of it.
    std::set<int> offsets;
    std::vector<std::int64_t> changes = rules.changesBetween(zone, wall - 3 * kDay, wall + 3 * kDay);
    for (const std::int64_t at : {wall - 2 * kDay, wall + 2 * kDay})
        if (const auto state = rules.stateAt(zone, at)) offsets.insert(state->offsetSeconds);
    for (const std::int64_t change : changes)
        for (const std::int64_t at : {change - 1, change})
            if (const auto state = rules.stateAt(zone, at)) offsets.insert(state->offsetSeconds);

    LocalTimeConversion result;
    std::vector<std::pair<std::int64_t, ZoneState>> found;
    for (const int offset : offsets) {
        const std::int64_t utc = wall - offset;
        const auto state = rules.stateAt(zone, utc);
        if (state && state->offsetSeconds == offset) found.emplace_back(utc, *state);
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (found.size() == 1) {
        result.kind = LocalTimeConversion::Kind::Unique;
        result.readings.push_back(readingOf(rules, zone, found[0].first, found[0].second));
        return result;
    }
    if (found.size() > 1) {
        result.kind = LocalTimeConversion::Kind::Repeated;
        result.readings.push_back(readingOf(rules, zone, found.front().first, found.front().second));
        result.readings.push_back(readingOf(rules, zone, found.back().first, found.back().second));
        return result;
    }
    // A gap: the change whose forward jump skipped this local time.
    result.kind = LocalTimeConversion::Kind::Gap;
    for (const std::int64_t change : changes) {
        const auto before = rules.stateAt(zone, change - 1);
        const auto after = rules.stateAt(zone, change);
        if (!before || !after || after->offsetSeconds <= before->offsetSeconds) continue;
        if (wall < change + before->offsetSeconds || wall >= change + after->offsetSeconds) continue;
        result.gapStart = roundedToMinute(change + before->offsetSeconds);
        result.gapEnd = roundedToMinute(change + after->offsetSeconds);
        result.before = readingOf(rules, zone, change - 1, *before);
        result.after = readingOf(rules, zone, change, *after);
        break;
    }
    return result;
}

std::optional<UtcReading> ReadingAt(const ZoneRules &rules, const std::string &zone, std::int64_t utcSeconds)
{
    const auto state = rules.stateAt(zone, utcSeconds);
    if (!state) return std::nullopt;
    return readingOf(rules, zone, utcSeconds, *state);
}

std::string OffsetText(int offsetSeconds)
{
    const int a = std::abs(offsetSeconds);
    std::string text = std::string("UTC") + (offsetSeconds < 0 ? "-" : "+") + std::to_string(a / 3600);
    if (a % 3600 != 0) text += ":" + twoDigits(a % 3600 / 60);
    if (a % 60 != 0) text += ":" + twoDigits(a % 60);
    return text;
}

std::string HourText(const CivilTime &time)
{
    return twoDigits(time.hour) + "," + twoDigits(time.minute);
}

std::string DateText(const CivilTime &time)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", time.day, time.month, time.year);
    return buffer;
}

std::string ReadingKindText(const UtcReading &reading)
{
    return OffsetText(reading.offsetSeconds) + ", " + reading.kind;
}

std::string ConversionNote(const UtcReading &reading, const CivilTime &local)
{
    const bool sameDay =
        reading.utc.year == local.year && reading.utc.month == local.month && reading.utc.day == local.day;
    return "= " + HourText(reading.utc) + " TU" + (sameDay ? std::string() : " le " + DateText(reading.utc)) +
           " (" + ReadingKindText(reading) + ")";
}

std::string RepeatedTimeText(const LocalTimeConversion &c, const std::string &zone, const CivilTime &local)
{
    std::string text = "l'heure locale " + localText(local) + " a lieu deux fois à " + zone;
    if (c.readings.size() == 2)
        text += " : d'abord à " + ReadingKindText(c.readings[0]) + ", soit " + HourText(c.readings[0].utc) +
                " TU, puis à " + ReadingKindText(c.readings[1]) + ", soit " + HourText(c.readings[1].utc) +
                " TU";
    return text;
}

std::string GapText(const LocalTimeConversion &c, const std::string &zone, const CivilTime &local)
{
    return "l'heure locale " + localText(local) + " n'existe pas à " + zone +
           " : les horloges sont passées de " + HourText(c.gapStart) + " à " + HourText(c.gapEnd) + " (de " +
           ReadingKindText(c.before) + ", à " + ReadingKindText(c.after) + ")";
}

std::optional<CivilTime> readTypedHour(std::string_view text)
{
    const auto value = readStrictNumber(hourAsTyped(trimBlanks(text)));
    if (!value || *value < 0) return std::nullopt;
    const int hours = static_cast<int>(std::floor(*value));
    const double minutes = (*value - hours) * 100;
    const int wholeMinutes = static_cast<int>(std::lround(minutes));
    if (hours > 23 || wholeMinutes > 59 || std::fabs(minutes - wholeMinutes) > 1e-6) return std::nullopt;
    CivilTime time;
    time.hour = hours;
    time.minute = wholeMinutes;
    return time;
}

} // namespace augurelle
