// The biorhythm chart of one month: three sine curves that start at zero
// at the birth instant (intellect 33 days, emotions 28, body 23), drawn in
// the chart window with a "Critique" mark where a curve meets its zero line.
#pragma once

#include "chart/wheel.h"
#include "study/studyinput.h"

#include <optional>
#include <string>
#include <string_view>

namespace augurelle {

inline constexpr const char *kBiorhythmTitle = "Biorythmes";
inline constexpr const char *kAskStudyMonth = "Entrez MOIS et ANNEE de l'Etude ( MM/AAAA ) :? ";

struct StudyMonth {
    int month = 0; // 1..12
    int year = 0;  // four digits
    bool operator==(const StudyMonth &) const = default;
};

// "03/2025" or "3/2025" (blanks around allowed); nothing for any other
// answer, a month outside 1..12 or a year that is not of four digits.
std::optional<StudyMonth> ReadStudyMonth(std::string_view answer);
// "MM/AAAA", the prompt's proposed answer.
std::string StudyMonthText(StudyMonth month);
// The French sentence for an answer that is no month (empty: cancelled).
std::string StudyMonthRefusal(std::string_view answer);

// The days of the month, February of a leap year with its 29th.
int DaysInMonth(StudyMonth month);
// "Janvier" ... "Décembre".
std::string MonthName(int month);

struct BiorhythmCurve {
    const char *name;
    double period; // days
    int palette;   // colour number of the classic palette
    double step;   // days between two samples
};
inline constexpr BiorhythmCurve kBiorhythmCurves[3] = {
    {"Intellect", 33, 10, 0.1},
    {"Emotionnel", 28, 1, 0.1},
    {"Physique", 23, 4, 0.03},
};

// Days, with their fraction, from the birth instant to 0 h on the first
// day of the month.
double DaysFromBirth(const StudyInput &input, StudyMonth month);

// Whether the whole month comes before the month of birth (Universal date).
bool MonthPrecedesBirth(const StudyInput &input, StudyMonth month);
inline constexpr const char *kMonthBeforeBirth = "Ce mois précède la naissance.";

// The title and description of the image of a month's biorhythms.
DrawingTitle BiorhythmImageTitle(const StudyInput &input, StudyMonth month);

// The heading: title, person, place, position, date and hour.
void DrawBiorhythmHeading(ChartDrawing &d, const StudyInput &input);
// The month's chart under the heading: its title (with a line under it
// for a month before the birth), the frame, the legend, the day numbers
// and the three curves with their "Critique" marks.
void DrawBiorhythmMonth(ChartDrawing &d, const StudyInput &input, StudyMonth month);

} // namespace augurelle
