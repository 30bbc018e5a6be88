/*
 * Checks a person's fields, typed or stored, and moves the person between the field texts, the
 * study input and the record. ReadFields reads every field into locals through readTypedDate,
 * readAngle, checkAngle and readStrictNumber, and writes the study input only when all of them
 * pass. CheckStoredPerson reruns the same checks on a record by writing its numbers out as the
 * fields would show them. Affichage derives the radians, day numbers and texts from the typed
 * numbers, so it must run after ReadFields or LoadRecord has set them.
 */
#include "study/studyinput.h"

#include "astro/calendar.h"
#include "study/numbertext.h"

#include <cmath>
#include <cstdio>

namespace augurelle {

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12. readTypedDate tests that range before calling, so the table is only
// indexed with a valid month.
int daysInMonth(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Minutes of a degrees.minutes (or hours.minutes) value: its two first decimals.
double minutesOf(double value)
{
    // Example: 48.52 gives about 52. The result is a double near the true minutes, so callers
    // compare it with 60 minus a small margin.
    const double x = std::fabs(value);
    return (x - std::floor(x)) * 100;
}

const char *const kLatitudeHint = "Tapez les degrés, une virgule, puis les minutes sur deux chiffres (48,52 "
                                  "pour 48° 52′), négative au sud.";
const char *const kLongitudeHint =
    "Tapez les degrés, une virgule, puis les minutes sur deux chiffres (2,20 pour 2° 20′), négative à l'est.";
const char *const kHourHint =
    "Tapez les heures (0 à 23), une virgule, puis les minutes sur deux chiffres (14,30 pour 14 h 30).";

// Degrees.minutes to radians, with the sign of the typed value.
void radiansOf(float degMin, double &radians)
{
    // Example: 48.52 is 48 degrees 52 minutes, that is 48 + 0.52/60*100 = 48.867 degrees, about
    // 0.853 radians. The fraction is taken on the absolute value and the sign is put back, so
    // -2.20 gives the negative of what 2.20 gives.
    const double x = degMin;
    const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    const double a = std::fabs(x);
    const double d = std::floor(a) + ((a - std::floor(a)) / 60) * 100;
    radians = s * (PI * d / 180);
}

std::string twoDigits(long long value, int width)
{
    char buffer[32];
    // Pads with zeros to width characters: 7 with width 2 gives "07". A number longer than width
    // is not cut.
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// A stored number as the fields show it; nothing for a value that is no number.
std::string storedNumber(float value)
{
    // A NaN or infinite value gives an empty text, so the field shows empty.
    return std::isfinite(value) ? shortestText(value, ",") : std::string();
}

// A part of a stored date: zero-padded when it is a plausible whole number.
std::string storedDatePart(float value, int width)
{
    // Whole and under a million, so the cast to long long is exact. A year of 12345 then shows all
    // five digits, and 7.5 shows as "7,5"; readTypedDate refuses both.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e6f)
        return twoDigits(static_cast<long long>(value), width);
    return storedNumber(value);
}

// A stored date as the date field shows it: JJ/MM/AAAA when its parts are
// plausible whole numbers, each other part as stored.
std::string storedDate(float day, float month, float year)
{
    return storedDatePart(day, 2) + "/" + storedDatePart(month, 2) + "/" + storedDatePart(year, 4);
}

bool isHourOfTheDay(double hour)
{
    // Floating error can leave 14.60 with minutes a hair under 60, and the margin still refuses
    // it. 23.59 passes and 24 fails.
    return hour >= 0 && hour < 24 && minutesOf(hour) < 60 - 1e-9;
}

// An angle field: a number as typed ("48,52", "-2.20"), or empty when it
// may be left out (it then reads as 0).
std::optional<FieldError> readAngle(const char *field, const std::string &typed, bool required,
                                    const char *hint, double &value)
{
    // A blank field reads as 0 and is an error only when required. The field name picks "latitude"
    // or "longitude" for the sentence.
    const std::string text = trimBlanks(typed);
    if (text.empty()) {
        value = 0;
        if (!required) return std::nullopt;
        return FieldError{field, std::string(field) + " : la " +
                                     (std::string(field) == "Latitude" ? "latitude" : "longitude") +
                                     " du lieu de naissance manque. " + hint};
    }
    // The reading is strict, so "48,52 N" or "Paris" is refused rather than read as far as it
    // goes.
    const auto number = readStrictNumber(text);
    if (!number)
        return FieldError{field, std::string(field) + " : « " + text + " » n'est pas un nombre. " + hint};
    value = *number;
    return std::nullopt;
}

std::optional<FieldError> checkAngle(const char *field, const std::string &typed, double value, double limit)
{
    // Minutes are tested before the limit, so 48,60 reports its minutes. The limit is compared
    // with the absolute value after DegMinToDecimal, so it applies on both sides of zero.
    if (minutesOf(value) >= 60 - 1e-9)
        return FieldError{field, std::string(field) + " : « " + typed +
                                     " » a des minutes de 60 ou plus. Tapez les degrés, une virgule, puis "
                                     "les minutes sur deux chiffres (48,52 pour 48° 52′)."};
    if (std::fabs(DegMinToDecimal(value)) > limit)
        return FieldError{field, std::string(field) + " : « " + typed + " » dépasse " + shortestText(limit) +
                                     " degrés."};
    return std::nullopt;
}

} // namespace

std::string trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<TypedDate> readTypedDate(std::string_view text)
{
    const std::string date = trimBlanks(text);
    int parts[3] = {0, 0, 0};
    std::size_t widths[3] = {0, 0, 0};
    int part = 0;
    // Each digit adds to its part's width, and a fifth digit in one part stops the read. A
    // separator needs a digit before it and at most two are taken. The three kinds may be mixed,
    // as in 07/03.1950.
    for (std::size_t i = 0; i < date.size(); ++i) {
        const char c = date[i];
        if (c >= '0' && c <= '9') {
            if (++widths[part] > 4) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if ((c == '/' || c == '.' || c == '-') && part < 2 && widths[part] > 0) {
            ++part;
        } else {
            return std::nullopt;
        }
    }
    // Day and month take one or two digits and the year exactly four: "7/3/1950" reads as 7, 3,
    // 1950, and "07/03/50" is refused. Later, 29/02/1900 fails the calendar test while 29/02/2000
    // passes.
    if (part != 2 || widths[0] > 2 || widths[1] > 2 || widths[2] != 4) return std::nullopt;
    const TypedDate result{parts[0], parts[1], parts[2]};
    if (result.year < 1 || result.month < 1 || result.month > 12 || result.day < 1 ||
        result.day > daysInMonth(result.month, result.year))
        return std::nullopt;
    return result;
}

std::optional<FieldError> ReadFields(const PersonFields &fields, StudyInput &input,
                                     FieldRequirements required)
{
    // Faults are reported in this order: the date, each angle's text, each angle's range, then the
    // hour. All values stay in locals until every check has passed.
    const auto date = readTypedDate(fields.date);
    if (!date)
        return FieldError{"Date Naissance", trimBlanks(fields.date).empty()
                                                ? "Date Naissance : tapez la date de naissance sous la forme "
                                                  "JJ/MM/AAAA, par exemple 07/03/1950."
                                                : "Date Naissance : « " + trimBlanks(fields.date) +
                                                      " » n'est pas une date du calendrier. Tapez-la sous la "
                                                      "forme JJ/MM/AAAA, par exemple 07/03/1950."};
    double latitude = 0, longitude = 0;
    if (auto error = readAngle("Latitude", fields.latitude, required.position, kLatitudeHint, latitude))
        return error;
    if (auto error = readAngle("Longitude", fields.longitude, required.position, kLongitudeHint, longitude))
        return error;
    if (auto error = checkAngle("Latitude", trimBlanks(fields.latitude), latitude, 90)) return error;
    if (auto error = checkAngle("Longitude", trimBlanks(fields.longitude), longitude, 180)) return error;
    double hour = 0;
    const std::string typedHour = trimBlanks(fields.hour);
    if (typedHour.empty()) {
        if (required.hour)
            return FieldError{
                "Heure", std::string("Heure : l'heure de naissance en temps universel manque. ") + kHourHint};
    } else {
        // hourAsTyped comes first, so "14h30" becomes "14,30" and reads as 14.30, meaning hours
        // then minutes, not 14.3 hours.
        const auto number = readStrictNumber(hourAsTyped(typedHour));
        if (!number || !isHourOfTheDay(*number))
            return FieldError{"Heure",
                              "Heure : « " + typedHour + " » n'est pas une heure du jour. " + kHourHint};
        hour = *number;
    }

    input.lastName = fields.lastName;
    input.firstName = fields.firstName;
    input.birthPlace = fields.birthPlace;
    // The numbers are narrowed to float like the record's fields and are kept as degrees.minutes
    // and hours.minutes; Affichage converts them.
    input.latitudeDegMin = static_cast<float>(latitude);
    input.longitudeDegMin = static_cast<float>(longitude);
    input.day = static_cast<float>(date->day);
    input.month = static_cast<float>(date->month);
    input.year = static_cast<float>(date->year);
    input.birthTime = static_cast<float>(hour);
    return std::nullopt;
}

std::optional<FieldError> CheckStoredPerson(const PersonRecord &p)
{
    // The date is read as the field shows it, as if typed: a part that is
    // not a whole number shows with a comma, an exponent or no digit at all,
    // a negative one with its sign, a year past 9999 with more than four
    // digits, and none of those reads as a date.
    const std::string date = storedDate(p.day, p.month, p.year);
    if (!readTypedDate(date))
        return FieldError{"Date Naissance",
                          "Date Naissance : « " + date + " » n'est pas une date du calendrier."};
    // A non-finite angle is refused before checkAngle runs. Otherwise its message would show the
    // empty text that storedNumber gives for such a value.
    const struct {
        const char *field;
        float value;
        double limit;
    } angles[] = {{"Latitude", p.latitudeDegMin, 90}, {"Longitude", p.longitudeDegMin, 180}};
    for (const auto &angle : angles) {
        if (!std::isfinite(angle.value))
            return FieldError{angle.field,
                              std::string(angle.field) + " : la valeur enregistrée n'est pas un nombre."};
        if (auto error = checkAngle(angle.field, storedNumber(angle.value), angle.value, angle.limit))
            return error;
    }
    if (!std::isfinite(p.birthTime))
        return FieldError{"Heure", "Heure : la valeur enregistrée n'est pas un nombre."};
    if (!isHourOfTheDay(p.birthTime))
        return FieldError{"Heure",
                          "Heure : « " + storedNumber(p.birthTime) + " » n'est pas une heure du jour."};
    return std::nullopt;
}

std::string DamagedPersonText(std::string_view label, const PersonRecord &person, const FieldError &error)
{
    // Trimming the joined names drops the blank when one name is missing. With both missing, no
    // parentheses are added.
    std::string who = trimBlanks(person.firstName + " " + person.lastName);
    return "la fiche « " + trimBlanks(label) + " »" + (who.empty() ? std::string() : " (" + who + ")") +
           " est abîmée : " + error.message;
}

void Affichage(StudyInput &in)
{
    // Only positive values take N or W, so a zero latitude is labelled S and a zero longitude E.
    // signedText gives non-negative numbers a leading blank, hence "N  48.52".
    in.positionText = std::string(in.latitudeDegMin > 0 ? "N " : "S ") + signedText(in.latitudeDegMin) +
                      " ; " + (in.longitudeDegMin > 0 ? "W " : "E ") + signedText(in.longitudeDegMin);
    radiansOf(in.latitudeDegMin, in.latitude);
    radiansOf(in.longitudeDegMin, in.longitude);
    in.dateText = signedText(in.day) + "." + signedText(in.month) + "." + signedText(in.year);
    const double t = in.birthTime;
    // Hours.minutes become hours the same way degrees.minutes become degrees: 14.30 gives 14.5.
    in.decimalHours = std::floor(t) + ((t - std::floor(t)) / 60) * 100;
    in.dayNumber = DayNumber(in.day, in.month, in.year);
    // Counts days from the day whose DayNumber is 694325, plus the fraction of the day from the
    // hour: 14.30 adds 14.5/24, about 0.604.
    in.ephemerisDay = (in.dayNumber - 694325) + in.decimalHours / 24;
    in.weekdayIndex = WeekdayIndex(in.dayNumber);
    // When WeekdayName gives nothing, the previous weekdayName stays and goes into dateLine.
    if (auto name = WeekdayName(in.weekdayIndex)) in.weekdayName = *name;
    in.dateLine = in.weekdayName + "  " + in.dateText;
}

PersonFields FieldsOf(const StudyInput &in)
{
    PersonFields fields;
    fields.lastName = in.lastName;
    fields.firstName = in.firstName;
    fields.birthPlace = in.birthPlace;
    // Uses a comma and the shortest float text, so 48.52f shows as "48,52".
    fields.latitude = storedNumber(in.latitudeDegMin);
    fields.longitude = storedNumber(in.longitudeDegMin);
    fields.date = storedDate(in.day, in.month, in.year);
    fields.hour = storedNumber(in.birthTime);
    return fields;
}

PersonRecord RecordOf(const StudyInput &in)
{
    PersonRecord p;
    p.lastName = in.lastName;
    p.firstName = in.firstName;
    p.motherMaidenName = in.motherMaidenName;
    p.spouseLastName = in.spouseLastName;
    p.spouseFirstName = in.spouseFirstName;
    p.day = in.day;
    p.month = in.month;
    p.year = in.year;
    p.birthPlace = in.birthPlace;
    p.longitudeDegMin = in.longitudeDegMin;
    p.latitudeDegMin = in.latitudeDegMin;
    p.birthTime = in.birthTime;
    p.timeZone = in.timeZone;
    return p;
}

void LoadRecord(StudyInput &in, const PersonRecord &p)
{
    // Only the stored fields are set. The prepared values keep their old contents until Affichage
    // runs.
    in.lastName = p.lastName;
    in.firstName = p.firstName;
    in.motherMaidenName = p.motherMaidenName;
    in.spouseLastName = p.spouseLastName;
    in.spouseFirstName = p.spouseFirstName;
    in.birthPlace = p.birthPlace;
    in.day = p.day;
    in.month = p.month;
    in.year = p.year;
    in.longitudeDegMin = p.longitudeDegMin;
    in.latitudeDegMin = p.latitudeDegMin;
    in.birthTime = p.birthTime;
    in.timeZone = p.timeZone;
}

} // namespace augurelle
