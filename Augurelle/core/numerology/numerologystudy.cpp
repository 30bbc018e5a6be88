/*
 * Builds the numerology study around its numbers. It fills in the extra names for the input,
 * asking for them and writing them into a stored person's record, and draws the window heading. It
 * also writes the results table and the "Détails" text, whose passages come from content tables
 * keyed by number. AskNumerologyNames has to run before NumerologyNamesOf, whose last three names
 * it fills in. Every text joins its lines with CR LF, the same break TextTable puts inside
 * passages.
 */
#include "numerology/numerologystudy.h"

#include "astro/calendar.h"
#include "interpretation/content.h"
#include "records/personfiles.h"

#include <cctype>

namespace augurelle {

namespace {

const std::string kBreak = "\r\n";

std::string answerOf(const AskAnswer &ask, const char *question)
{
    // A cancelled question reads as an empty answer.
    return ask(question).value_or(std::string());
}

// The marriage answer as compared: upper case, without the blanks around.
std::string marriageAnswer(const AskAnswer &ask)
{
    // Makes " o " equal "O"; the cast to unsigned char keeps toupper defined for bytes above 127.
    std::string answer = trimBlanks(answerOf(ask, kAskMarried));
    for (char &c : answer)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return answer;
}

const char *const kWriteFailed =
    "Les noms demandés n'ont pas pu être enregistrés dans la fiche de cette personne (le disque refuse "
    "l'écriture) : l'étude s'en sert cette fois-ci, ils seront demandés de nouveau à la prochaine.";

// The passages "N 1", "N 2", ... of a table, joined as they stand.
std::string joinedPassages(ContentTable table, const std::string &prefix)
{
    std::string text;
    // Looks up "N 1", "N 2", ... and stops at the first rank that is missing, so a gap hides every
    // later passage. The passages are joined with nothing put between them.
    for (int rank = 1;; ++rank) {
        const std::string *passage = Content(table).find(prefix + " " + std::to_string(rank));
        if (!passage) return text;
        text += *passage;
    }
}

bool isKey(int number)
{
    // Numbers 0 and above 9 have no passages, so their texts come out empty.
    return number >= 1 && number <= 9;
}

std::string n(int value)
{
    return std::to_string(value);
}

} // namespace

NumerologyNames AskNumerologyNames(StudyInput &input, PersonFiles *persons, const AskAnswer &ask)
{
    NumerologyNames outcome;
    // A typed person, a missing file set or a record number below 2 is asked every question, and
    // nothing is written.
    if (!input.fromFile || !persons || input.recordNumber < 2) {
        input.motherMaidenName = answerOf(ask, kAskMotherMaidenName);
        if (marriageAnswer(ask) == "O") {
            outcome.married = true;
            input.spouseLastName = answerOf(ask, kAskSpouseLastName);
            input.spouseFirstName = answerOf(ask, kAskSpouseFirstName);
        }
        return outcome;
    }

    PersonRecord record = persons->ReadPerson(input.recordNumber);
    // Writes the record; on success it reads the record back so that the input gets the stored
    // names. On failure it sets the message and leaves the edited record in memory.
    const auto keep = [&] {
        if (!persons->RewritePerson(input.recordNumber, record)) {
            outcome.writeError = kWriteFailed;
            return;
        }
        // The names as the files keep them (whole, or cut to their fields
        // when the companion file could not keep them), so that the next
        // study counts the same letters.
        record = persons->ReadPerson(input.recordNumber);
    };
    input.motherMaidenName = record.motherMaidenName;
    input.spouseLastName = record.spouseLastName;
    input.spouseFirstName = record.spouseFirstName;
    if (trimBlanks(record.motherMaidenName).empty()) {
        input.motherMaidenName = answerOf(ask, kAskMotherMaidenName);
        record.motherMaidenName = input.motherMaidenName;
        keep();
        // After a failed write the typed answer stays in the input.
        if (outcome.writeError.empty()) input.motherMaidenName = record.motherMaidenName;
    }
    if (trimBlanks(record.spouseLastName).empty()) {
        const std::string answer = marriageAnswer(ask);
        // "N" writes nothing, so the question is asked again at the next study. Any other answer,
        // an empty or cancelled one included, writes the spouse fields, which stay blank unless
        // the answer was "O".
        if (answer == "N") return outcome;
        if (answer == "O") {
            outcome.married = true;
            input.spouseLastName = answerOf(ask, kAskSpouseLastName);
            input.spouseFirstName = answerOf(ask, kAskSpouseFirstName);
        }
        record.spouseLastName = input.spouseLastName;
        record.spouseFirstName = input.spouseFirstName;
        keep();
        if (outcome.writeError.empty()) {
            input.spouseLastName = record.spouseLastName;
            input.spouseFirstName = record.spouseFirstName;
        }
    }
    // Also covers a record that already held a spouse's surname, for which no question was asked.
    if (!trimBlanks(record.spouseLastName).empty()) outcome.married = true;
    return outcome;
}

std::vector<std::string> NumerologyNamesOf(const StudyInput &input)
{
    return {input.lastName, input.firstName, input.motherMaidenName, input.spouseLastName,
            input.spouseFirstName};
}

void DrawNumerologyHeading(ChartDrawing &d, const StudyInput &input, const MeasureText &measure)
{
    // Places in twips, fifteen to a pixel.
    const auto at = [](double left, double top) { return Point{left / 15, top / 15}; };
    d.setFont("Arial Black", 12, true);
    const std::string title = "Etude  Numérologique";
    d.printAt(at(3000, 0), title);
    // The title's height, measured at 12 points, is the top limit given to FitHeading for the
    // person's lines.
    const double titleBottom = measure(title, d.font).height;
    d.font.points = 9;
    d.font.italic = false;
    const auto texts = PersonLineTexts(input);
    std::vector<HeadingRow> rows = {
        {{at(1200, 300), texts[0]}, {at(4000, 300), texts[1]}, {at(6500, 300), texts[2]}},
        {{at(2000, 600), texts[3]}, {at(5000, 600), texts[4]}},
    };
    // The spouse line is added only when the spouse's surname is not empty, blanks counting as
    // text here.
    if (!input.spouseLastName.empty())
        rows.push_back(
            {{at(2000, 800), " Conjoint(e) de " + input.spouseFirstName + "  " + input.spouseLastName}});
    // Each fitted piece brings its own font, which is set before it is printed.
    for (const FittedPiece &piece : FitHeading(
             rows, d.font, {titleBottom, kNumerologyHeadingRight, kNumerologyHeadingBottom}, measure)) {
        d.font = piece.font;
        d.printAt(piece.at, piece.text);
    }
}

std::string EvolutionEntry(int number)
{
    return isKey(number) ? joinedPassages(ContentTable::Evolution, n(number)) : std::string();
}

std::string HeredityEntry(int number)
{
    return isKey(number) ? joinedPassages(ContentTable::Heredity, n(number)) : std::string();
}

std::string DestinyEntry(int number)
{
    return isKey(number) ? joinedPassages(ContentTable::Destiny, n(number)) : std::string();
}

std::string PersonalityEntry(int number)
{
    if (!isKey(number)) return {};
    // The headings of each number, blanks included, in section order.
    static const char *const kHeadings[9][5] = {
        {"   CARACTERE", "   TEMPERAMENT", "   SENTIMENTS", "   TRAVAIL", "   ARGENT"},
        {"   CARACTERE", "  TEMPERAMENT ", "   SENTIMENTS", "   TRAVAIL", "  ARGENT "},
        {"   CARACTERE", " TEMPERAMENT", "  SENTIMENTS", "  TRAVAIL", "  ARGENT"},
        {"   CARACTERE", "  TEMPERAMENT", "  SENTIMENTS", "  TRAVAIL", "  ARGENT"},
        {"  CARACTERE", "  TEMPERAMENT", "  SENTIMENTS", "  TRAVAIL", "  ARGENT"},
        {"  CARACTERE", "  TEMPERAMENT", "  SENTIMENTS", "  TRAVAIL", "  ARGENT"},
        {"  CARACTERE", "  TEMPERAMENT", "  SENTIMENTS", "  TRAVAIL", "  ARGENT"},
        {"  CARACTERE", "  TEMPERAMENT", "SENTIMENTS", "TRAVAIL", "ARGENT"},
        {"  CARACTERE", "  TEMPERAMENT", "SENTIMENTS", "TRAVAIL", "ARGENT"},
    };
    std::string text;
    for (int section = 0; section < 5; ++section) {
        if (section) text += kBreak;
        // Number 8, section 0 gives "  CARACTERE" followed by the passages "8 CARACTERE 1", "8
        // CARACTERE 2" and so on.
        text += kHeadings[number - 1][section];
        // From 7 on, the character's passage follows its heading directly.
        if (!(section == 0 && number >= 7)) text += kBreak;
        text += joinedPassages(ContentTable::Personality, n(number) + " " + kPersonalitySections[section]);
    }
    return text;
}

std::vector<std::string> CompatibilityLines(int number)
{
    static const std::vector<std::string> kLines[9] = {
        {"Bonne avec 2,6", "Moyenne avec 5,7", "Eviter 8,9", "Mauvaise avec 1"},
        {"Bonne avec 2,4,6", "Moyenne avec 1,8", "Mauvaise avec 7,9"},
        {"Bonne avec 1 , 3 , 9", "Moyenne avec 2 , 4 , 7 , 9"},
        {"Bonne avec 4 , 7 , 9", "Moyenne avec 2 , 6", "Mauvaise avec 3 , 5"},
        {"Bonne avec 5", "Moyenne avec 2 , 3 , 6", "Difficile avec 1 , 4 , 9"},
        {"Bonne avec 5 , 7", "Moyenne avec 4 , 8", "Mauvaise avec  7"},
        {"Bonne avec 4 , 7 , 9", "Moyenne avec  8", "Mauvaise avec 2 , 6"},
        {"Bonne avec 2 , 4 , 6 , 9", "Moyenne avec 3 , 5", "Difficile avec   1 , 8"},
        {"Bonne avec 4 , 7 , 9", "Moyenne avec 3 , 6 , 8", "Mauvaise avec 1 , 5"},
    };
    // Row number - 1 belongs to personality number `number`.
    return isKey(number) ? kLines[number - 1] : std::vector<std::string>{};
}

std::string ResultsText(const NumerologyResult &r)
{
    // Each value gets a blank before it: lucky numbers 3 and 7 give "   et combinaisons : 3 7    7
    // 3".
    const auto s = [](int value) { return " " + n(value); };
    std::vector<std::string> lines = {
        "    Tableau des Résultats",
        "",
        " Evolution = " + n(r.nameNumber[1]),
        "Heredité Paternelle = " + n(r.nameNumber[0]),
        "Heredite Maternelle = " + n(r.nameNumber[2]),
        "Personnalite single = " + n(r.personalityNumber),
    };
    if (r.married) lines.push_back("    Personnalité Conjoint = " + n(r.spousePersonalityNumber));
    lines.push_back("Destinée =" + n(r.destinyNumber));
    lines.push_back("Vos N° de Chance = " + n(r.luckyNumber1) + "  et  " + n(r.luckyNumber2));
    lines.push_back("   et combinaisons :" + s(r.luckyNumber1) + s(r.luckyNumber2) + "   " +
                    s(r.luckyNumber2) + s(r.luckyNumber1));
    lines.push_back("   Super Chance = " + n(r.superChanceNumber));
    // When there is no weekday name, the line ends after "= ".
    lines.push_back("Jour favorable = " + WeekdayName(r.favourableDayIndex).value_or(std::string()));
    lines.push_back("Entente avec Personnalités :");
    for (const std::string &line : CompatibilityLines(r.personalityNumber))
        lines.push_back(line);
    std::string text;
    // CR LF between lines and none after the last one.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += kBreak;
        text += lines[i];
    }
    return text;
}

std::string DetailsText(const NumerologyResult &r)
{
    // Evolution comes from the first name, paternal heredity from the surname and maternal
    // heredity from the mother's maiden name; the two heredity parts both read the Heredity table.
    // Sections are separated by two breaks, and each heading line is followed by one break and
    // then its passages.
    std::string text = "   E V O L U T I O N   " + std::string("   Votre NOMBRE = ") + n(r.nameNumber[1]) +
                       kBreak + EvolutionEntry(r.nameNumber[1]);
    text += kBreak + kBreak + " H E R E D I T E  P A T E R N E L L E" +
            "   Votre NOMBRE =" + n(r.nameNumber[0]) + kBreak + HeredityEntry(r.nameNumber[0]);
    text += kBreak + kBreak + "  H E R E D I T E   M A T E R N E L L E" +
            "   Votre NOMBRE =" + n(r.nameNumber[2]) + kBreak + HeredityEntry(r.nameNumber[2]);
    text += kBreak + kBreak + "  P E R S O N N A L I T E" + "   Votre NOMBRE = " + n(r.personalityNumber) +
            kBreak + PersonalityEntry(r.personalityNumber);
    if (r.married)
        text += kBreak + kBreak + " Personnalité Conjoint(e)" +
                "   Son NOMBRE = " + n(r.spousePersonalityNumber) + kBreak +
                PersonalityEntry(r.spousePersonalityNumber);
    text += kBreak + kBreak + " D E S T I N E E" + "   Votre NOMBRE = " + n(r.destinyNumber) + kBreak +
            DestinyEntry(r.destinyNumber);
    return text;
}

} // namespace augurelle
