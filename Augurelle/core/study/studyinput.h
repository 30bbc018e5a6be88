// The one current study input of the program: the person as typed or
// stored, and what every study reads of it once prepared (angles in
// radians, day numbers, printable texts).
#pragma once

#include "records/personfiles.h"

#include <optional>
#include <string>

namespace augurelle {

struct StudyInput {
    std::string lastName, firstName, birthPlace;
    std::string motherMaidenName, spouseLastName, spouseFirstName;
    // As typed or stored: single-precision, like the record that keeps them.
    float day = 0, month = 0, year = 0;
    float latitudeDegMin = 0;  // degrees.minutes, negative = south
    float longitudeDegMin = 0; // degrees.minutes, negative = east
    float birthTime = 0;       // hours.minutes, used as Universal Time
    std::string timeZone;      // the birth place's zone ("Europe/Paris"), when known

    // Prepared.
    double latitude = 0;  // radians, positive north
    double longitude = 0; // radians, positive WEST
    double decimalHours = 0;
    std::string positionText; // "N  48.52 ; W  2.2"
    std::string dateText;     // " 12. 3. 1950"
    double dayNumber = 0;
    double ephemerisDay = 0;
    double weekdayIndex = 0;
    std::string weekdayName;
    std::string dateLine; // weekday, two blanks, dateText

    int recordNumber = 0; // record of the current stored person; 0 when none
    bool fromFile = false;
    std::string saveAnswer;
    int spreadNumber = 1;
};

// The seven fields of the main window, as their texts.
struct PersonFields {
    std::string lastName;  // "Nom"
    std::string firstName; // "Prénom"
    std::string birthPlace;
    std::string latitude;
    std::string longitude;
    std::string date; // JJ/MM/AAAA
    std::string hour; // HH,mm
    bool operator==(const PersonFields &) const = default;
};

// A field that cannot be used, named as the window names it.
struct FieldError {
    std::string field;
    std::string message; // the whole French sentence shown to the user
};

// The text without the blanks and tabs around it.
std::string trimBlanks(std::string_view text);

struct TypedDate {
    int day = 0, month = 0, year = 0;
};

// "07/03/1950", and also "7/3/1950"; "/", "." or "-" between the parts,
// a year of four digits. Nothing when the text is not a date of the calendar.
std::optional<TypedDate> readTypedDate(std::string_view text);

// Which of the number fields must be typed. A chart needs the place and the
// hour; the numerology and the biorhythms do without (they read as 0).
struct FieldRequirements {
    bool position = true; // latitude and longitude
    bool hour = true;
};

// Reads the seven fields into the study input (names and the six numbers
// as typed). A date that is not a real date, a number field whose text is
// not a number ("Paris", "midi": only digits, with a minus sign and a
// decimal comma or point, are), a required field left empty, a latitude
// beyond 90 degrees, a longitude beyond 180, minutes of 60 or more, or an
// hour that is not one of the day: the error, naming the field, and the
// study input is left as it was.
std::optional<FieldError> ReadFields(const PersonFields &fields, StudyInput &input,
                                     FieldRequirements required = {});

// The same checks for a stored person: every number finite, the date one
// of the calendar, the angles within their limits with minutes under 60,
// the hour one of the day. The first field at fault, with a French
// sentence naming it and the value stored; nothing when the person can be
// studied.
std::optional<FieldError> CheckStoredPerson(const PersonRecord &person);

// "la fiche « Marie » (Marie Dupont) est abîmée : " and the field's sentence.
std::string DamagedPersonText(std::string_view label, const PersonRecord &person, const FieldError &error);

// Prepares the study input from its typed numbers (the procedure that also
// shows the person back in the fields).
void Affichage(StudyInput &input);

// The person as the fields show it: the numbers with a decimal comma and no
// trailing zeros, the date as two-digit day and month and four-digit year.
// A damaged number shows as stored (a value that is no number at all, as
// an empty field), so that it can be corrected.
PersonFields FieldsOf(const StudyInput &input);

PersonRecord RecordOf(const StudyInput &input);
// The six texts and six numbers of a stored person.
void LoadRecord(StudyInput &input, const PersonRecord &person);

} // namespace augurelle
