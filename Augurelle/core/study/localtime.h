// A birth as people know it, the local date and hour on the clocks of the
// place, turned into the Universal Time that the person records keep and
// the astrology computes with. The zone database (its historical rules:
// summer times, war years, local mean time before standard time) is read
// through ZoneRules, which the program serves from the system's database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace augurelle {

// What the zone database says of a zone at one instant.
struct ZoneState {
    int offsetSeconds = 0;         // local time minus Universal Time
    int standardOffsetSeconds = 0; // the zone's standard time then
    bool daylight = false;         // the database calls it daylight-saving time
    std::string abbreviation;      // "CEST", "LMT"
};

class ZoneRules {
  public:
    virtual ~ZoneRules() = default;
    // The IANA names the database knows ("Europe/Paris"), sorted.
    virtual std::vector<std::string> zoneNames() const = 0;
    virtual bool knows(const std::string &zone) const = 0;
    // Nothing for a zone the database does not know.
    virtual std::optional<ZoneState> stateAt(const std::string &zone, std::int64_t utcSeconds) const = 0;
    // The instants (seconds of Universal Time since 1970) in [from, to] at
    // which the zone's offset or kind of time changes.
    virtual std::vector<std::int64_t> changesBetween(const std::string &zone, std::int64_t from,
                                                     std::int64_t to) const = 0;
};

// A date and a time of day to the minute, on the proleptic Gregorian calendar.
struct CivilTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;
    bool operator==(const CivilTime &) const = default;
};

// Seconds since 1970-01-01 00:00 of a civil time read as if it were
// Universal Time, and back.
std::int64_t secondsOf(const CivilTime &time);
CivilTime civilOf(std::int64_t seconds);

// One way of reading a local time: the Universal Time it is (rounded to the
// minute, as the hour field keeps it), and the time the clocks kept then.
struct UtcReading {
    CivilTime utc;
    int offsetSeconds = 0;
    std::string kind; // "heure d'été", "heure d'hiver", "heure normale", "temps moyen local"
};

struct LocalTimeConversion {
    enum class Kind { Unique, Repeated, Gap };
    Kind kind = Kind::Unique;
    // One reading, or two for a time the clocks showed twice (the earlier
    // instant first: its offset is the larger); none in a gap.
    std::vector<UtcReading> readings;
    // A gap: the local times the clocks skipped, from `gapStart` up to
    // (not including) `gapEnd`, and the times kept before and after.
    CivilTime gapStart, gapEnd;
    UtcReading before, after;
};

// The local time `local` at `zone`. Nothing when the database does not know
// the zone.
// With the place's longitude (degrees, EAST positive), a time from before
// the zone's first standard time is the place's own local mean time (four
// minutes a degree), not the one of the zone's main city the database has.
std::optional<LocalTimeConversion> ConvertLocalTime(const ZoneRules &rules, const std::string &zone,
                                                    const CivilTime &local,
                                                    std::optional<double> longitudeEast = std::nullopt);

// The time the clocks of `zone` kept at an instant of Universal Time.
// (The place's local mean time as above.)
std::optional<UtcReading> ReadingAt(const ZoneRules &rules, const std::string &zone, std::int64_t utcSeconds,
                                    std::optional<double> longitudeEast = std::nullopt);

// The local date and hour that convert to `utc` (a Universal time to the
// minute, as the hour field keeps it): what a stored person's clocks
// showed. Nothing when the zone is unknown.
std::optional<CivilTime> LocalTimeOf(const ZoneRules &rules, const std::string &zone, const CivilTime &utc,
                                     std::optional<double> longitudeEast = std::nullopt);

// The longitude of a typed field (degrees,minutes, negative east) as
// degrees east; nothing when it is no longitude.
std::optional<double> LongitudeEastOf(std::string_view typed);
std::optional<double> LongitudeEastOfDegMin(double degMin);

// "UTC+2", "UTC-3", "UTC+5:30", "UTC+0:09:21", "UTC+0".
std::string OffsetText(int offsetSeconds);
// "13,30", "09,05": hours and minutes as the hour field takes them.
std::string HourText(const CivilTime &time);
// "07/03/1950".
std::string DateText(const CivilTime &time);
// "UTC+2, heure d'été".
std::string ReadingKindText(const UtcReading &reading);
// What the conversion did: "= 13,30 TU (UTC+2, heure d'été)", with the
// Universal date when it is not the local one: "= 13,30 TU le 31/12/1999 (UTC+11, heure d'été)".
std::string ConversionNote(const UtcReading &reading, const CivilTime &local);
// "l'heure locale 02,30 du 27/10/2024 a eu lieu deux fois à Europe/Paris : ..."
// (no capital, no final stop), for the question and the refusal.
std::string RepeatedTimeText(const LocalTimeConversion &conversion, const std::string &zone,
                             const CivilTime &local);
// "l'heure locale 02,30 du 31/03/2024 n'existe pas à Europe/Paris : les
// horloges sont passées de 02,00 à 03,00 (de UTC+1, heure d'hiver, à UTC+2, heure d'été)".
std::string GapText(const LocalTimeConversion &conversion, const std::string &zone, const CivilTime &local);
// Its second half: "les horloges sont passées de 02,00 à 03,00 (de ..., à
// ...)", with the days when the jump crosses midnight.
std::string GapJumpText(const LocalTimeConversion &conversion);

// Reads "HH,mm" (also "HH.mm", "HH:mm", "HHhmm", "HHh", "HH") as an hour of
// the day; nothing when it is none.
std::optional<CivilTime> readTypedHour(std::string_view text);

} // namespace augurelle
