// Reading the person fields and preparing the study input.
#include "study/numbertext.h"
#include "study/studyinput.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace augurelle;

namespace {

StudyInput typed(float lat, float lon, float d, float m, float y, float t)
{
    StudyInput in;
    in.latitudeDegMin = lat;
    in.longitudeDegMin = lon;
    in.day = d;
    in.month = m;
    in.year = y;
    in.birthTime = t;
    Affichage(in);
    return in;
}

PersonFields fields(const std::string &lat, const std::string &lon, const std::string &date,
                    const std::string &hour)
{
    return {"Dupont", "Marie", "Paris", lat, lon, date, hour};
}

} // namespace

TEST(TypedNumbers, LenientReading)
{
    struct Case {
        const char *text;
        double value;
        bool found;
    } cases[] = {
        {"48,52", 48.52, true},   {"48.52", 48.52, true}, {"-2.2", -2.2, true}, {"+7", 7, true},
        {"  14,30", 14.30, true}, {"12abc", 12, true},    {"3,5,6", 3.5, true}, {",5", 0.5, true},
        {"7,", 7, true},          {"abc", 0, false},      {"", 0, false},       {"-", 0, false},
        {",", 0, false},          {"- 5", 0, false},
    };
    for (const Case &c : cases) {
        const TypedNumber n = readTypedNumber(c.text);
        EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.found, c.found) << c.text;
    }
}

TEST(TypedNumbers, ShortestForms)
{
    EXPECT_EQ(shortestText(48.52f), "48.52");
    EXPECT_EQ(shortestText(-70.4f, ","), "-70,4");
    EXPECT_EQ(shortestText(14.3f, ","), "14,3");
    EXPECT_EQ(shortestText(-0.0f), "0");
    EXPECT_EQ(signedText(2.2f), " 2.2");
    EXPECT_EQ(signedText(-33.55f), "-33.55");
    EXPECT_EQ(signedText(0.0f), " 0");
}

TEST(StudyInput, PositionTextForms)
{
    struct Case {
        float lat, lon;
        const char *expected;
    } cases[] = {
        {48.52f, 2.2f, "N  48.52 ; W  2.2"},
        {-33.55f, -70.4f, "S -33.55 ; E -70.4"},
        {48.52f, -2.2f, "N  48.52 ; E -2.2"},
        {0, 0, "S  0 ; E  0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.lat, c.lon, 1, 1, 2000, 0).positionText, c.expected);
}

TEST(StudyInput, PreparationOfAngleDatesAndDays)
{
    // Radians of 48°52' north and 2°20' east (east is negative).
    const StudyInput paris = typed(48.52f, -2.2f, 12, 3, 1950, 14.30f);
    // The stored 48.52 means 48°52′, that is 48 + 52/60 = 48.8667°, and times π/180 this gives
    // 0.852884 rad.
    EXPECT_NEAR(paris.latitude, 0.852884, 1e-6);
    // The stored -2.2 means 2°20′ east: 2.3333° gives 0.040724 rad, and the east sign stays
    // negative in radians.
    EXPECT_NEAR(paris.longitude, -0.040724, 1e-6);
    EXPECT_EQ(paris.dateText, " 12. 3. 1950");
    // The hour is read in hours.minutes as well: 14.30 is 14 h 30 min, so 14 + 30/60 = 14.5
    // decimal hours.
    EXPECT_NEAR(paris.decimalHours, 14.5, 1e-6);
    EXPECT_EQ(paris.dayNumber, 712293);
    EXPECT_EQ(paris.weekdayName, "Dimanche"); // 12 March 1950 was a Sunday
    EXPECT_EQ(paris.dateLine, "Dimanche   12. 3. 1950");
    // The ephemeris day is the day number less 694325, plus the hour as a fraction of a day:
    // 712293 − 694325 + 14.5/24 ≈ 17968.604.
    EXPECT_NEAR(paris.ephemerisDay, 712293 - 694325 + 14.5 / 24, 1e-7);

    const StudyInput noon = typed(0, 0, 1, 1, 1901, 12);
    // At noon on 1 January 1901 the same formula gives exactly 1.5, so that day's number is
    // 694326.
    EXPECT_EQ(noon.ephemerisDay, 1.5);
    EXPECT_EQ(noon.decimalHours, 12);
    EXPECT_EQ(noon.latitude, 0);

    const StudyInput south = typed(-33.55f, 70.4f, 1, 1, 2000, 0);
    EXPECT_LT(south.latitude, 0);
    // A positive longitude stays positive in radians: 70°40′ is 70.6667°, about 1.2334 rad.
    EXPECT_NEAR(south.longitude, (70 + 40.0 / 60) * 3.14159265358979 / 180, 1e-6);
    EXPECT_EQ(south.weekdayName, "Samedi");
}

TEST(StudyInput, StoredPersonShownBackInTheFields)
{
    StudyInput in = typed(48.52f, -2.2f, 12, 3, 1950, 14.30f);
    in.lastName = "Dupont";
    const PersonFields shown = FieldsOf(in);
    // FieldsOf writes the stored values back in the field forms: the date as dd/mm/yyyy padded
    // with zeros, and the hour and the position through the shortest text with a decimal comma, so
    // 14.30 shows as "14,3".
    EXPECT_EQ(shown.date, "12/03/1950");
    EXPECT_EQ(shown.hour, "14,3");
    EXPECT_EQ(shown.latitude, "48,52");
    EXPECT_EQ(shown.longitude, "-2,2");

    // Reading what is shown gives back the same stored values.
    StudyInput again;
    // An empty optional from ReadFields means every field was read. The floats below are compared
    // exactly, so showing and reading back must give the same bits.
    ASSERT_FALSE(ReadFields(shown, again));
    // RecordOf turns the input back into the stored record, and its hour must survive that step
    // too.
    EXPECT_EQ(RecordOf(again).birthTime, 14.30f);
    EXPECT_EQ(again.latitudeDegMin, 48.52f);
    EXPECT_EQ(again.longitudeDegMin, -2.2f);
    EXPECT_EQ(again.day, 12);
    EXPECT_EQ(again.month, 3);
    EXPECT_EQ(again.year, 1950);

    // A damaged number shows as stored (empty when it is no number at all),
    // so that it can be corrected in the field.
    StudyInput damaged;
    // A NaN day, a year far too large for a date and an infinite hour stand for a corrupted
    // record.
    damaged.day = std::numeric_limits<float>::quiet_NaN();
    damaged.year = 3e38f;
    damaged.birthTime = std::numeric_limits<float>::infinity();
    Affichage(damaged);
    // The NaN day shows as nothing, the month that was never set shows as "00", and the year keeps
    // its shortest form "3e+38". The infinite hour shows as empty text.
    EXPECT_EQ(FieldsOf(damaged).date, "/00/3e+38");
    EXPECT_EQ(FieldsOf(damaged).hour, "");
}

TEST(StudyInput, DamagedStoredPersonsNameTheirField)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float day, month, year, latitude, longitude, hour;
        const char *field; // nullptr: the person can be studied
        const char *words;
    } const cases[] = {
        {12, 3, 1950, 48.52f, -2.2f, 14.3f, nullptr, ""},
        {45, 3, 1950, 48.52f, -2.2f, 14.3f, "Date Naissance", "« 45/03/1950 » n'est pas une date"},
        {12, 13, 1950, 48.52f, -2.2f, 14.3f, "Date Naissance", "« 12/13/1950 »"},
        {29, 2, 1900, 48.52f, -2.2f, 14.3f, "Date Naissance", "« 29/02/1900 »"},
        {12, 3, 3e38f, 48.52f, -2.2f, 14.3f, "Date Naissance", "« 12/03/3e+38 »"},
        {12.5f, 3, 1950, 48.52f, -2.2f, 14.3f, "Date Naissance", "« 12,5/03/1950 »"},
        {nan, 3, 1950, 48.52f, -2.2f, 14.3f, "Date Naissance", "« /03/1950 »"},
        {12, 3, 1950, 91, -2.2f, 14.3f, "Latitude", "dépasse 90 degrés"},
        {12, 3, 1950, nan, -2.2f, 14.3f, "Latitude", "n'est pas un nombre"},
        {12, 3, 1950, 48.52f, 179.75f, 14.3f, "Longitude", "minutes de 60 ou plus"},
        {12, 3, 1950, 48.52f, -2.2f, 99.99f, "Heure", "« 99,99 » n'est pas une heure"},
        {12, 3, 1950, 48.52f, -2.2f, 14.75f, "Heure", "« 14,75 »"},
        {12, 3, 1950, 48.52f, -2.2f, nan, "Heure", "n'est pas un nombre"},
    };
    for (const Case &c : cases) {
        PersonRecord p;
        p.firstName = "Marie";
        p.lastName = "Dupont";
        p.day = c.day;
        p.month = c.month;
        p.year = c.year;
        p.latitudeDegMin = c.latitude;
        p.longitudeDegMin = c.longitude;
        p.birthTime = c.hour;
        // CheckStoredPerson gives an empty optional for a record that can be studied. Otherwise it
        // gives the field at fault and a message that quotes the value as the fields show it. So
        // 45/03, 29 February 1900 (not a leap year), a fractional day shown as 12,5 and a NaN day
        // shown as empty all name the date.
        const auto error = CheckStoredPerson(p);
        if (!c.field) {
            // The streamed message is evaluated only when the expectation fails, that is when the
            // optional holds an error, so it is never read from an empty one.
            EXPECT_FALSE(error) << error->message;
            continue;
        }
        ASSERT_TRUE(error) << c.field << " " << c.words;
        EXPECT_EQ(error->field, c.field) << error->message;
        EXPECT_NE(error->message.find(c.words), std::string::npos) << error->message;
        // The padded label is quoted without its trailing blanks, followed by the first and last
        // names and then the field.
        const std::string text = DamagedPersonText("Marie   ", p, *error);
        EXPECT_EQ(text.rfind("la fiche « Marie » (Marie Dupont) est abîmée : " + std::string(c.field), 0), 0u)
            << text;
    }
}

TEST(StudyInput, DatesTypedInTheField)
{
    struct Case {
        const char *text;
        int day, month, year; // 0: not a date
    } cases[] = {
        {"07/03/1950", 7, 3, 1950},  {"7/3/1950", 7, 3, 1950},   {" 29/02/2000 ", 29, 2, 2000},
        {"12.03.1950", 12, 3, 1950}, {"12-3-1950", 12, 3, 1950}, {"31/02/1950", 0, 0, 0},
        {"29/02/1900", 0, 0, 0},     {"01/13/1950", 0, 0, 0},    {"00/01/1950", 0, 0, 0},
        {"12/03/50", 0, 0, 0},       {"ab/cd/efgh", 0, 0, 0},    {"", 0, 0, 0},
        {"12/03", 0, 0, 0},          {"12//1950", 0, 0, 0},      {"123/03/1950", 0, 0, 0},
        {"12/03/1950/4", 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Parts may be separated by "/", "." or "-", blanks around the whole are ignored, and day
        // and month take one or two digits. A two-digit year, an impossible day such as 31/02 or
        // 29/02/1900, a missing or empty part and a fourth part are all refused.
        const auto date = readTypedDate(c.text);
        if (c.day == 0) {
            EXPECT_FALSE(date) << c.text;
        } else {
            ASSERT_TRUE(date) << c.text;
            EXPECT_EQ(date->day, c.day) << c.text;
            EXPECT_EQ(date->month, c.month) << c.text;
            EXPECT_EQ(date->year, c.year) << c.text;
        }
    }
}

TEST(StudyInput, FieldsThatCannotBeStudiedNameTheirField)
{
    // The default requirements ask for the place and the hour, as a chart needs; {false, false}
    // lets both be left empty.
    const FieldRequirements chart{}, withoutPlaceOrHour{false, false};
    struct Case {
        PersonFields typed;
        FieldRequirements required;
        const char *field; // nullptr: accepted
        const char *message = "";
    } cases[] = {
        {fields("48,52", "-2,2", "12/03/1950", "14,30"), chart, nullptr},
        {fields("90", "180", "12/03/1950", "23,59"), chart, nullptr},
        {fields("-90", "-180", "12/03/1950", "0"), chart, nullptr},
        {fields(" 48.52 ", "\t-2.2", "12/03/1950", "14.30"), chart, nullptr},
        {fields("48,52", "-2,2", "31/02/1950", "14,30"), chart, "Date Naissance"},
        {fields("48,52", "-2,2", "1950", "14,30"), chart, "Date Naissance"},
        {fields("48,52", "-2,2", "", "14,30"), withoutPlaceOrHour, "Date Naissance",
         "Date Naissance : tapez la date de naissance"},
        {fields("90,01", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("48,60", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("0", "180,30", "12/03/1950", "12"), chart, "Longitude"},
        {fields("0", "-2,75", "12/03/1950", "12"), chart, "Longitude"},
        {fields("0", "0", "12/03/1950", "14,60"), chart, "Heure"},
        {fields("0", "0", "12/03/1950", "24"), chart, "Heure"},
        {fields("0", "0", "12/03/1950", "-1"), chart, "Heure"},
        // Text that is no number is refused, never read as 0 (a chart for
        // 0° N 0° E at 0 h): only digits with a minus sign and a decimal
        // comma or point are numbers.
        {fields("Paris", "0", "12/03/1950", "12"), chart, "Latitude",
         "Latitude : « Paris » n'est pas un nombre."},
        {fields("0", "est", "12/03/1950", "12"), chart, "Longitude",
         "Longitude : « est » n'est pas un nombre."},
        {fields("0", "0", "12/03/1950", "midi"), chart, "Heure",
         "Heure : « midi » n'est pas une heure du jour."},
        {fields("48,52 N", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("+48,52", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("48,", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields(",5", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("1e1", "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("0", "2,2,2", "12/03/1950", "12"), chart, "Longitude"},
        {fields(std::string(400, '1').c_str(), "0", "12/03/1950", "12"), chart, "Latitude"},
        {fields("0", "0", "12/03/1950", "14 heures"), chart, "Heure"},
        {fields("0", "0", "12/03/1950", "14,30,"), chart, "Heure"},
        // A chart needs the place and the hour; the numerology and the
        // biorhythms do without them (0, and 0 h).
        {fields("", "-2,2", "12/03/1950", "14,30"), chart, "Latitude",
         "Latitude : la latitude du lieu de naissance manque"},
        {fields("48,52", " ", "12/03/1950", "14,30"), chart, "Longitude",
         "Longitude : la longitude du lieu de naissance manque"},
        {fields("48,52", "-2,2", "12/03/1950", ""), chart, "Heure",
         "Heure : l'heure de naissance en temps universel manque"},
        {fields("", "", "12/03/1950", ""), withoutPlaceOrHour, nullptr},
        {fields("abc", "", "12/03/1950", ""), withoutPlaceOrHour, "Latitude"},
        {fields("", "", "12/03/1950", "midi"), withoutPlaceOrHour, "Heure"},
    };
    for (const Case &c : cases) {
        StudyInput in;
        in.lastName = "avant";
        // ReadFields writes into the input only when every field passes. On a refusal it names the
        // field, and its message begins with that field's name.
        const auto error = ReadFields(c.typed, in, c.required);
        if (!c.field) {
            EXPECT_FALSE(error) << c.typed.latitude << " " << c.typed.date << " " << error->message;
            EXPECT_EQ(in.lastName, "Dupont");
        } else {
            ASSERT_TRUE(error) << c.field << " " << c.typed.latitude << " " << c.typed.hour;
            EXPECT_EQ(error->field, c.field);
            EXPECT_EQ(error->message.rfind(c.field, 0), 0u) << error->message;
            // rfind(x, 0) == 0 tests for a prefix. An empty expected message is a prefix of any
            // text, so only the cases that give a message check its wording.
            EXPECT_EQ(error->message.rfind(c.message, 0), 0u) << error->message;
            // The last name was set to "avant" beforehand; finding it unchanged shows that nothing
            // at all was written on error.
            EXPECT_EQ(in.lastName, "avant") << "nothing read on error";
        }
    }
    StudyInput empty;
    // When place and hour are not required and are left empty, they are stored as 0.
    ASSERT_FALSE(ReadFields(fields("", "", "12/03/1950", ""), empty, withoutPlaceOrHour));
    EXPECT_EQ(empty.latitudeDegMin, 0.0f);
    EXPECT_EQ(empty.birthTime, 0.0f);

    StudyInput in;
    // An hour may also be split by the letter h or a colon: "14h30", "9:05", "14 h 05" and "7h"
    // store hours.minutes as 14.30, 9.05, 14.05 and 7.0. Other words, as in "14 heures", are
    // refused above.
    ASSERT_FALSE(ReadFields(fields("0", "0", "01/01/2000", "14h30"), in));
    EXPECT_EQ(in.birthTime, 14.30f);
    ASSERT_FALSE(ReadFields(fields("0", "0", "01/01/2000", "9:05"), in));
    EXPECT_EQ(in.birthTime, 9.05f);
    ASSERT_FALSE(ReadFields(fields("0", "0", "01/01/2000", "14 h 05"), in));
    EXPECT_EQ(in.birthTime, 14.05f);
    ASSERT_FALSE(ReadFields(fields("0", "0", "01/01/2000", "7h"), in));
    EXPECT_EQ(in.birthTime, 7.0f);
}
