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

// Before a zone took a standard time, each town kept its own local mean
// time, four minutes a degree of longitude east of Greenwich; the database
// knows only the one of the zone's main city (Paris's 0:09:21 for all of
// France). With the place's longitude, its own is used instead, and every
// other time (standard times, Paris mean time as France's legal time from
// 1891 to 1911) as the database gives it.
class PlaceMeanTime final : public ZoneRules {
  public:
    PlaceMeanTime(const ZoneRules &rules, std::optional<double> longitudeEast)
        : m_rules(rules), m_longitude(longitudeEast)
    {
    }
    std::vector<std::string> zoneNames() const override { return m_rules.zoneNames(); }
    bool knows(const std::string &zone) const override { return m_rules.knows(zone); }
    std::optional<ZoneState> stateAt(const std::string &zone, std::int64_t utc) const override
    {
        auto state = m_rules.stateAt(zone, utc);
        if (state && m_longitude && state->abbreviation == "LMT") {
            state->offsetSeconds = static_cast<int>(std::lround(*m_longitude * 240));
            state->standardOffsetSeconds = state->offsetSeconds;
        }
        return state;
    }
    std::vector<std::int64_t> changesBetween(const std::string &zone, std::int64_t from,
                                             std::int64_t to) const override
    {
        return m_rules.changesBetween(zone, from, to);
    }

  private:
    const ZoneRules &m_rules;
    std::optional<double> m_longitude;
};

// A longitude that is one (within 180 degrees either way), else none.
std::optional<double> usableLongitude(std::optional<double> longitudeEast)
{
    if (longitudeEast && std::isfinite(*longitudeEast) && std::fabs(*longitudeEast) <= 180)
        return longitudeEast;
    return std::nullopt;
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

std::optional<LocalTimeConversion> ConvertLocalTime(const ZoneRules &database, const std::string &zone,
                                                    const CivilTime &local,
                                                    std::optional<double> longitudeEast)
{
    const PlaceMeanTime rules(database, usableLongitude(longitudeEast));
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

std::optional<UtcReading> ReadingAt(const ZoneRules &database, const std::string &zone,
                                    std::int64_t utcSeconds, std::optional<double> longitudeEast)
{
    const PlaceMeanTime rules(database, usableLongitude(longitudeEast));
    const auto state = rules.stateAt(zone, utcSeconds);
    if (!state) return std::nullopt;
    return readingOf(rules, zone, utcSeconds, *state);
}

std::optional<CivilTime> LocalTimeOf(const ZoneRules &rules, const std::string &zone, const CivilTime &utc,
                                     std::optional<double> longitudeEast)
{
    const std::int64_t instant = secondsOf(utc);
    const auto reading = ReadingAt(rules, zone, instant, longitudeEast);
    if (!reading) return std::nullopt;
    // The hour field kept the Universal time rounded to the minute: of the
    // minutes around it, the local one is the one that rounds back to it.
    const std::int64_t wall = instant + reading->offsetSeconds;
    const std::int64_t nearest = floorDiv(wall + 30, 60) * 60;
    for (const std::int64_t minute : {nearest, nearest - 60, nearest + 60}) {
        const auto back = ConvertLocalTime(rules, zone, civilOf(minute), longitudeEast);
        if (!back) break;
        for (const UtcReading &r : back->readings)
            if (r.utc == utc) return civilOf(minute);
    }
    return civilOf(nearest);
}

std::optional<double> LongitudeEastOfDegMin(double degMin)
{
    if (!std::isfinite(degMin)) return std::nullopt;
    const double s = degMin < 0 ? -1 : 1;
    const double a = std::fabs(degMin);
    const double degrees = s * (std::floor(a) + 100 * (a - std::floor(a)) / 60);
    if (std::fabs(degrees) > 180) return std::nullopt;
    return -degrees;
}

std::optional<double> LongitudeEastOf(std::string_view typed)
{
    const auto value = readStrictNumber(typed);
    if (!value) return std::nullopt;
    return LongitudeEastOfDegMin(*value);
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
    std::string text = "l'heure locale " + localText(local) + " a eu lieu deux fois à " + zone;
    if (c.readings.size() == 2)
        text += " : d'abord à " + ReadingKindText(c.readings[0]) + ", soit " + HourText(c.readings[0].utc) +
                " TU, puis à " + ReadingKindText(c.readings[1]) + ", soit " + HourText(c.readings[1].utc) +
                " TU";
    return text;
}

std::string GapJumpText(const LocalTimeConversion &c)
{
    // A jump over midnight (a day skipped, Apia 2011) says its days.
    const bool sameDay = c.gapStart.year == c.gapEnd.year && c.gapStart.month == c.gapEnd.month &&
                         c.gapStart.day == c.gapEnd.day;
    const auto when = [sameDay](const CivilTime &t) {
        return sameDay ? HourText(t) : HourText(t) + " le " + DateText(t);
    };
    return "les horloges sont passées de " + when(c.gapStart) + " à " + when(c.gapEnd) + " (de " +
           ReadingKindText(c.before) + ", à " + ReadingKindText(c.after) + ")";
}

std::string GapText(const LocalTimeConversion &c, const std::string &zone, const CivilTime &local)
{
    return "l'heure locale " + localText(local) + " n'existe pas à " + zone + " : " + GapJumpText(c);
}

std::optional<CivilTime> readTypedHour(std::string_view text)
{
    const auto value = readStrictNumber(hourAsTyped(trimBlanks(text)));
    if (!value || *value < 0 || *value >= 24) return std::nullopt;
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
