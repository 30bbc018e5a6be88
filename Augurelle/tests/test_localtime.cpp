// Local birth times turned into Universal Time with the system's zone
// database. Expected values: the IANA tz database (Debian's tzdata) as read
// independently by Python's zoneinfo (datetime(..., tzinfo=ZoneInfo(zone),
// fold=0|1).astimezone(timezone.utc)), to the second, then rounded to the
// minute as the hour field keeps it.
#include "platform/zonerules.h"
#include "study/localtime.h"

#include <gtest/gtest.h>

#include <optional>

using namespace augurelle;

namespace {

CivilTime at(int year, int month, int day, int hour, int minute)
{
    CivilTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

std::string text(const CivilTime &t)
{
    return DateText(t) + " " + HourText(t);
}

} // namespace

TEST(LocalTime, LocalBirthTimesBecomeUniversalTime)
{
    const QtZoneRules zones;
    struct Case {
        const char *zone;
        CivilTime local;
        const char *utc;  // JJ/MM/AAAA HH,mm
        const char *note; // what the window says beside the fields
    } cases[] = {
        {"Europe/Paris", at(1990, 7, 14, 14, 30), "14/07/1990 12,30", "= 12,30 TU (UTC+2, heure d'été)"},
        {"Europe/Paris", at(1990, 1, 15, 14, 30), "15/01/1990 13,30", "= 13,30 TU (UTC+1, heure d'hiver)"},
        // The war years: German time kept through the winter of 1940–1941,
        // then summer and winter times again, and the "double" summer of 1945.
        {"Europe/Paris", at(1941, 1, 15, 12, 0), "15/01/1941 10,00", "= 10,00 TU (UTC+2, heure d'été)"},
        {"Europe/Paris", at(1943, 7, 1, 12, 0), "01/07/1943 10,00", "= 10,00 TU (UTC+2, heure d'été)"},
        {"Europe/Paris", at(1944, 1, 15, 12, 0), "15/01/1944 11,00", "= 11,00 TU (UTC+1, heure d'hiver)"},
        {"Europe/Paris", at(1945, 7, 1, 12, 0), "01/07/1945 10,00", "= 10,00 TU (UTC+2, heure d'été)"},
        // Paris mean time until 1911 (11:50:39 rounds to 11,51), and the
        // local mean time before it.
        {"Europe/Paris", at(1900, 1, 1, 12, 0), "01/01/1900 11,51",
         "= 11,51 TU (UTC+0:09:21, temps moyen local)"},
        {"Europe/Paris", at(1880, 6, 1, 12, 0), "01/06/1880 11,51",
         "= 11,51 TU (UTC+0:09:21, temps moyen local)"},
        // The southern hemisphere: summer in January.
        {"Australia/Sydney", at(2000, 1, 15, 12, 0), "15/01/2000 01,00", "= 01,00 TU (UTC+11, heure d'été)"},
        {"Australia/Sydney", at(2000, 7, 15, 12, 0), "15/07/2000 02,00",
         "= 02,00 TU (UTC+10, heure d'hiver)"},
        // A date that changes.
        {"Australia/Sydney", at(2000, 1, 1, 0, 30), "31/12/1999 13,30",
         "= 13,30 TU le 31/12/1999 (UTC+11, heure d'été)"},
        {"America/New_York", at(1969, 7, 20, 22, 56), "21/07/1969 02,56",
         "= 02,56 TU le 21/07/1969 (UTC-4, heure d'été)"},
        // Ireland calls its winter time the saving one (a negative saving).
        {"Europe/Dublin", at(2000, 7, 1, 12, 0), "01/07/2000 11,00", "= 11,00 TU (UTC+1, heure d'été)"},
        {"Europe/Dublin", at(2000, 1, 1, 12, 0), "01/01/2000 12,00", "= 12,00 TU (UTC+0, heure d'hiver)"},
        {"Asia/Tokyo", at(2000, 1, 1, 12, 0), "01/01/2000 03,00", "= 03,00 TU (UTC+9, heure normale)"},
        {"Asia/Kolkata", at(1990, 5, 5, 5, 30), "05/05/1990 00,00", "= 00,00 TU (UTC+5:30, heure normale)"},
    };
    for (const Case &c : cases) {
        const auto conversion = ConvertLocalTime(zones, c.zone, c.local);
        ASSERT_TRUE(conversion) << c.zone;
        ASSERT_EQ(conversion->kind, LocalTimeConversion::Kind::Unique) << c.zone << " " << text(c.local);
        EXPECT_EQ(text(conversion->readings[0].utc), c.utc) << c.zone << " " << text(c.local);
        EXPECT_EQ(ConversionNote(conversion->readings[0], c.local), c.note) << c.zone << " " << text(c.local);
    }
}

TEST(LocalTime, BeforeStandardTimeEachTownKeptItsOwnMeanTime)
{
    // The database's local mean time is its main city's (Paris, 2° 20′ 15″ E,
    // for all of France); a town's own is four minutes a degree of its
    // longitude (east positive). From 1891 to 1911 Paris mean time was the
    // legal time of all France, and stays so.
    const QtZoneRules zones;
    const struct {
        const char *place;
        double longitudeEast;
        CivilTime local;
        const char *note;
    } cases[] = {
        {"Brest, 4° 29′ W", -(4 + 29 / 60.0), at(1880, 2, 26, 22, 30),
         "= 22,48 TU (UTC-0:17:56, temps moyen local)"},
        {"Besançon, 6° 01′ E", 6 + 1 / 60.0, at(1802, 2, 26, 22, 30),
         "= 22,06 TU (UTC+0:24:04, temps moyen local)"},
        {"Paris, 2° 21′ E", 2.35, at(1880, 6, 1, 12, 0), "= 11,51 TU (UTC+0:09:24, temps moyen local)"},
        {"Brest in 1900", -(4 + 29 / 60.0), at(1900, 1, 1, 12, 0),
         "= 11,51 TU (UTC+0:09:21, temps moyen local)"},
        {"Brest in 1950", -(4 + 29 / 60.0), at(1950, 1, 1, 12, 0), "= 11,00 TU (UTC+1, heure normale)"},
    };
    for (const auto &c : cases) {
        const auto conversion = ConvertLocalTime(zones, "Europe/Paris", c.local, c.longitudeEast);
        ASSERT_TRUE(conversion) << c.place;
        ASSERT_EQ(conversion->readings.size(), 1u) << c.place;
        EXPECT_EQ(ConversionNote(conversion->readings[0], c.local), c.note) << c.place;
    }
}

TEST(LocalTime, StoredUniversalHoursShowBackTheLocalOneTyped)
{
    // Offsets with seconds: the Universal hour is kept to the minute, and the
    // local minute shown back is the one that gives it again.
    const QtZoneRules zones;
    const struct {
        const char *zone;
        std::optional<double> longitudeEast;
        CivilTime local;
    } cases[] = {
        {"Europe/Amsterdam", std::nullopt, at(1900, 6, 1, 12, 0)}, // +0:19:32
        {"Europe/Dublin", std::nullopt, at(1900, 6, 1, 12, 0)},    // -0:25:21
        {"America/New_York", std::nullopt, at(1880, 6, 1, 12, 0)}, // -4:56:02
        {"Europe/Paris", -(4 + 29 / 60.0), at(1880, 2, 26, 22, 30)},
        {"Europe/Paris", std::nullopt, at(2024, 10, 27, 2, 30)}, // either of the two readings
        {"Australia/Sydney", std::nullopt, at(2000, 1, 1, 0, 30)},
    };
    for (const auto &c : cases) {
        const auto conversion = ConvertLocalTime(zones, c.zone, c.local, c.longitudeEast);
        ASSERT_TRUE(conversion) << c.zone;
        for (const UtcReading &reading : conversion->readings) {
            const auto shown = LocalTimeOf(zones, c.zone, reading.utc, c.longitudeEast);
            ASSERT_TRUE(shown) << c.zone;
            EXPECT_EQ(text(*shown), text(c.local)) << c.zone << " from " << text(reading.utc);
        }
    }
}

TEST(LocalTime, RepeatedHoursGiveBothReadingsAndGapsNameTheJump)
{
    const QtZoneRules zones;
    // 27 October 2024: the clocks went back from 03,00 to 02,00.
    const auto repeated = ConvertLocalTime(zones, "Europe/Paris", at(2024, 10, 27, 2, 30));
    ASSERT_TRUE(repeated);
    ASSERT_EQ(repeated->kind, LocalTimeConversion::Kind::Repeated);
    ASSERT_EQ(repeated->readings.size(), 2u);
    EXPECT_EQ(text(repeated->readings[0].utc), "27/10/2024 00,30");
    EXPECT_EQ(repeated->readings[0].offsetSeconds, 7200);
    EXPECT_EQ(text(repeated->readings[1].utc), "27/10/2024 01,30");
    EXPECT_EQ(repeated->readings[1].offsetSeconds, 3600);
    EXPECT_EQ(RepeatedTimeText(*repeated, "Europe/Paris", at(2024, 10, 27, 2, 30)),
              "l'heure locale 02,30 du 27/10/2024 a eu lieu deux fois à Europe/Paris : d'abord à UTC+2, "
              "heure d'été, "
              "soit 00,30 TU, puis à UTC+1, heure d'hiver, soit 01,30 TU");

    const struct {
        CivilTime local;
        const char *message;
    } gaps[] = {
        {at(2024, 3, 31, 2, 30),
         "l'heure locale 02,30 du 31/03/2024 n'existe pas à Europe/Paris : les horloges sont "
         "passées de 02,00 à 03,00 (de UTC+1, heure d'hiver, à UTC+2, heure d'été)"},
        // The first summer time of the seventies began at 01,00.
        {at(1976, 3, 28, 1, 0),
         "l'heure locale 01,00 du 28/03/1976 n'existe pas à Europe/Paris : les horloges sont "
         "passées de 01,00 à 02,00 (de UTC+1, heure normale, à UTC+2, heure d'été)"},
    };
    for (const auto &gap : gaps) {
        const auto conversion = ConvertLocalTime(zones, "Europe/Paris", gap.local);
        ASSERT_TRUE(conversion);
        EXPECT_EQ(conversion->kind, LocalTimeConversion::Kind::Gap) << text(gap.local);
        EXPECT_TRUE(conversion->readings.empty());
        EXPECT_EQ(GapText(*conversion, "Europe/Paris", gap.local), gap.message);
    }
    // Just outside the gap, one reading each.
    for (const CivilTime &edge : {at(2024, 3, 31, 1, 59), at(2024, 3, 31, 3, 0)}) {
        const auto conversion = ConvertLocalTime(zones, "Europe/Paris", edge);
        ASSERT_TRUE(conversion);
        EXPECT_EQ(conversion->kind, LocalTimeConversion::Kind::Unique) << text(edge);
    }

    EXPECT_FALSE(ConvertLocalTime(zones, "Europe/Atlantis", at(2000, 1, 1, 12, 0)));
    // The older names the atlas' places carry are links of the database.
    for (const char *older : {"America/Montreal", "Europe/Kiev", "Asia/Rangoon"})
        EXPECT_TRUE(zones.knows(older)) << older;
    // Names the database would read as files, not zones.
    for (const char *none : {"localtime", "posixrules", "Factory", "../../../etc/localtime",
                             "posix/Europe/Paris", "Europe/../../etc/localtime", "Europe", "europe/paris"})
        EXPECT_FALSE(zones.knows(none)) << none;
    const auto montreal = ConvertLocalTime(zones, "America/Montreal", at(1991, 8, 15, 17, 0));
    ASSERT_TRUE(montreal);
    EXPECT_EQ(text(montreal->readings[0].utc), "15/08/1991 21,00");
    EXPECT_FALSE(ConvertLocalTime(zones, "", at(2000, 1, 1, 12, 0)));
}

TEST(LocalTime, OffsetsAndHoursAreWrittenAsTheFieldsTakeThem)
{
    const struct {
        int seconds;
        const char *text;
    } offsets[] = {{7200, "UTC+2"}, {-10800, "UTC-3"},   {19800, "UTC+5:30"}, {561, "UTC+0:09:21"},
                   {0, "UTC+0"},    {-9000, "UTC-2:30"}, {20700, "UTC+5:45"}};
    for (const auto &o : offsets)
        EXPECT_EQ(OffsetText(o.seconds), o.text);

    const struct {
        const char *typed;
        int hour, minute; // -1: not an hour
    } hours[] = {{"14,30", 14, 30}, {"14.30", 14, 30},  {" 9:05 ", 9, 5},  {"14h30", 14, 30},
                 {"14h", 14, 0},    {"0", 0, 0},        {"23,59", 23, 59}, {"14,3", 14, 30},
                 {"24", -1, -1},    {"14,60", -1, -1},  {"midi", -1, -1},  {"", -1, -1},
                 {"-1", -1, -1},    {"14,305", -1, -1}, {"1e1", -1, -1}};
    for (const auto &h : hours) {
        const auto hour = readTypedHour(h.typed);
        if (h.hour < 0) {
            EXPECT_FALSE(hour) << h.typed;
        } else {
            ASSERT_TRUE(hour) << h.typed;
            EXPECT_EQ(hour->hour, h.hour) << h.typed;
            EXPECT_EQ(hour->minute, h.minute) << h.typed;
        }
    }
    // The calendar of the conversion, far from 1970 both ways.
    for (const CivilTime &t : {at(1, 1, 1, 0, 0), at(1582, 10, 15, 12, 0), at(1900, 2, 28, 23, 59),
                               at(2000, 2, 29, 6, 7), at(9999, 12, 31, 23, 59)})
        EXPECT_EQ(civilOf(secondsOf(t)), t) << text(t);
}
