// The numerology study around the numbers: the names it asks for (and
// keeps in a stored person's record), the heading printed on its window,
// the table of results and the passages of "Détails".
#pragma once

#include "chart/headingfit.h"
#include "chart/wheel.h"
#include "numerology/numerology.h"
#include "study/studyinput.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace augurelle {

class PersonFiles;

inline constexpr const char *kNumerologyTitle = "Numérologie";
inline constexpr const char *kAskMotherMaidenName = "Entrez nom Jeune Fille de votre Mère :?";
inline constexpr const char *kAskMarried = "MARIE (O/N): ?";
inline constexpr const char *kAskSpouseLastName = "Entrez Nom du conjoint : ?";
inline constexpr const char *kAskSpouseFirstName = "Entrez prénom conjoint : ? ";

// The numerology window's own background.
inline constexpr Rgb kNumerologyBackground{224, 224, 224};

// Asks one question (titled "Numérologie"); nothing when cancelled.
using AskAnswer = std::function<std::optional<std::string>(const std::string &question)>;

struct NumerologyNames {
    bool married = false;
    // Set when a name asked for could not be kept in the person's record:
    // the French sentence to show. The study goes on with the answers.
    std::string writeError;
};

// Fills the study input's mother's maiden name and spouse's names. A typed
// person (`fromFile` false) is asked all of them every time and nothing is
// written; only "O" to the marriage question makes it married. A stored
// person is asked only for the fields its record leaves blank, and the
// answers are written back into its record (a "N" is not: the question
// comes again at the next study); it is married when its record holds a
// spouse's surname, or after "O".
NumerologyNames AskNumerologyNames(StudyInput &input, PersonFiles *persons, const AskAnswer &ask);

// The names of the study in their order: surname, first name, mother's
// maiden name, spouse's surname, spouse's first name.
std::vector<std::string> NumerologyNamesOf(const StudyInput &input);

// The window's heading lies above the results box, a few pixels short of
// the window's right edge (9735 twips).
inline constexpr double kNumerologyHeadingRight = 645;
inline constexpr double kNumerologyHeadingBottom = 80; // 1200 twips

// The heading printed on the window (pixels, from the design's twips):
// the title, then the person's pieces fitted with `measure` (FitHeading)
// so that long names stay whole and clear of each other.
void DrawNumerologyHeading(ChartDrawing &d, const StudyInput &input, const MeasureText &measure);

// The passages keyed by a number 1..9, each entry as the box shows it; an
// empty text for any other number.
std::string EvolutionEntry(int number);
std::string HeredityEntry(int number);
std::string DestinyEntry(int number);
// Five sections (character, temperament, feelings, work, money), each its
// heading, a line break and its passages, a line break between sections.
std::string PersonalityEntry(int number);
// The compatibility lines of a personality number (none for 0).
std::vector<std::string> CompatibilityLines(int number);

// The personality sections, as the table keys them, in order.
inline constexpr const char *kPersonalitySections[5] = {"CARACTERE", "TEMPERAMENT", "SENTIMENTS", "TRAVAIL",
                                                        "ARGENT"};

// "    Tableau des Résultats" ... the compatibility lines (CR LF between lines).
std::string ResultsText(const NumerologyResult &result);
// The passages of every number of the study, as "Détails" shows them.
std::string DetailsText(const NumerologyResult &result);

} // namespace augurelle
