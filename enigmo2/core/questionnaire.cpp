/*
 * Turns the bytes of a questionnaire file into a Questionnaire, or into a QuestionnaireLoad that
 * names the first problem found and its line. chargefichier reads the file through readWholeFile
 * under the size limit and hands the bytes to parseQuestionnaire. parseQuestionnaire decodes the
 * text, refuses NUL characters, and checks that the lines after the title come in groups of three.
 * It then checks each multiple-choice answer line with parseChoices and choiceFaults.
 * resolvePicture maps a picture line to a path, afficheaide reads the help file, and
 * listQuestionnaires sorts a folder's ".enq" files.
 */
#include "core/questionnaire.h"

#include "core/text.h"
#include "encoding/encoding.h"
#include "text/lines.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace enigmo {

namespace fs = std::filesystem;

namespace {

std::string lineText(int line)
{
    return "ligne " + std::to_string(line) + " : ";
}

QuestionnaireLoad failure(LoadProblem problem, int line, std::string message)
{
    QuestionnaireLoad load;
    load.problem = problem;
    load.line = line;
    // A line of 0 stands for the whole file and gets no "ligne N : " prefix; any other number is
    // put in front of the message.
    load.message = line > 0 ? lineText(line) + message : std::move(message);
    return load;
}

enum class ReadStatus { Ok, Missing, NotAFile, Unreadable, TooLarge };

// The path is checked before it is opened, so a missing path, a directory and an oversized regular
// file each get their own status. A file whose size is not known is still bounded, because the
// read loop stops as soon as the bytes pass the limit.
ReadStatus readWholeFile(const fs::path &path, std::uintmax_t limit, std::string &bytes)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // A failing status call is reported as Missing, the same as a path that does not exist.
    if (ec || !fs::exists(status)) return ReadStatus::Missing;
    if (fs::is_directory(status)) return ReadStatus::NotAFile;
    // Entries that are not regular files, such as pipes or devices, count as size 0 here, so only
    // the read loop below bounds them.
    const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    // If file_size fails, ec stays set and this early check is skipped rather than refusing the
    // file.
    if (!ec && size > limit) return ReadStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    bytes.clear();
    char buffer[65536];
    // The gcount test also runs the body on the last, partial chunk: read() fails at end of file
    // but gcount() still holds what it got, e.g. a 70000-byte file gives 65536 then 4464 bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return ReadStatus::TooLarge;
    }
    // Only bad() is an error here; eof and fail are how the loop normally ends.
    if (in.bad()) return ReadStatus::Unreadable;
    return ReadStatus::Ok;
}

// The line a byte of the text stands on, from 1: the lines of the text up
// to and including that byte, the last of which holds it.
int lineOf(std::string_view text, std::size_t offset)
{
    return static_cast<int>(text::splitLines(text.substr(0, offset + 1)).size());
}

// A file name as the quiz compares it: in upper case, accents kept. A name
// on disk that is not UTF-8 was written by a Windows-1252 system.
std::string comparableName(const std::string &name)
{
    return toUpper(encoding::isValidUtf8(name) ? name : encoding::cp1252ToUtf8(name));
}

// Only a–z change, so accented letters and bytes of multi-byte UTF-8 sequences pass through
// untouched; it serves where the compared text is ASCII (the marker, the extension).
std::string upperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

using text::isBlank;
using text::trimBlanks;

// "2", "2 et 4", "2, 3 et 5".
std::string numberList(const std::vector<int> &numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Example {2, 3, 5}: at i=1 the separator is ", " because it is not the last; at i=2 it is
        // " et ", giving "2, 3 et 5".
        if (i > 0) text += i + 1 == numbers.size() ? " et " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

} // namespace

QuestionnaireLoad parseQuestionnaire(std::string_view bytes)
{
    // The size is tested before decoding, so bytes passed here directly are bounded just as those
    // read by chargefichier.
    if (bytes.size() > kMaxQuestionnaireBytes)
        return failure(LoadProblem::TooLarge, 0,
                       "fichier trop volumineux pour être un questionnaire (plus de 16 Mo)");
    const std::string text = decodeText(bytes);
    // The NUL test runs on the decoded text, and its line is counted in that text, not in the raw
    // bytes.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return failure(
            LoadProblem::NulCharacter, lineOf(text, nul),
            "le fichier contient un caractère nul (octet 0) : ce n'est pas un texte que le jeu "
            "sait lire ; enregistrez-le en UTF-8 (ou en UTF-16 avec sa marque d'ordre des octets)");
    const std::vector<std::string_view> lines = text::splitLines(text);
    if (lines.empty())
        return failure(LoadProblem::Empty, 1, "fichier vide : il n'a même pas sa ligne de titre");

    // The first line is the title, and the rest must come in groups of three. Example: 8 lines
    // give 7 group lines, so complete is 2 and rest is 1; question 3 is then unfinished, and its
    // picture line is 3*3-1 = 8.
    const std::size_t groupLines = lines.size() - 1;
    const std::size_t complete = groupLines / 3;
    const std::size_t rest = groupLines % 3;
    if (rest != 0) {
        const int question = static_cast<int>(complete) + 1;
        const int groupStart = 3 * question - 1; // line number of the group's picture line
        // Only wholly empty trailing lines count as extra; a line of spaces makes the group
        // incomplete. With no complete question at all, empty lines are reported as an unfinished
        // first question.
        const bool onlyBlankLines = std::all_of(lines.end() - static_cast<std::ptrdiff_t>(rest), lines.end(),
                                                [](std::string_view l) { return l.empty(); });
        if (onlyBlankLines && complete > 0)
            return failure(LoadProblem::TrailingEmptyLines, groupStart,
                           rest == 1 ? "ligne vide en trop après la dernière réponse : supprimez-la"
                                     : "lignes vides en trop après la dernière réponse : supprimez-les");
        return failure(LoadProblem::EndsInsideGroup, groupStart,
                       "la question " + std::to_string(question) +
                           (rest == 1 ? " est incomplète : le fichier s'arrête après sa ligne d'image "
                                        "(il manque la question et la réponse)"
                                      : " est incomplète : le fichier s'arrête après son texte "
                                        "(il manque la réponse)"));
    }
    // The line reported is the picture line of the first question past the limit: 3*(32767+1)-1 =
    // 98303.
    if (complete > static_cast<std::size_t>(kMaxQuestions))
        return failure(LoadProblem::TooManyQuestions, 3 * (kMaxQuestions + 1) - 1,
                       "trop de questions : un questionnaire en compte au plus " +
                           std::to_string(kMaxQuestions));

    QuestionnaireLoad load;
    // Lines are stored as they stand; nq and nombredonnees both start as the number of complete
    // groups.
    load.questionnaire.commentaire = lines.front();
    load.questionnaire.QuestionStore.assign(lines.begin() + 1, lines.end());
    load.questionnaire.nq = static_cast<int>(complete);
    load.questionnaire.nombredonnees = load.questionnaire.nq;

    std::vector<std::string> choiceProblems;
    int firstFaultyLine = 0;
    for (int k = 1; k <= load.questionnaire.nq; ++k) {
        const auto choices = parseChoices(load.questionnaire.answerOf(k));
        if (!choices) continue;
        const int answerLine = 3 * k + 1;
        for (const std::string &fault : choiceFaults(*choices, k)) {
            if (firstFaultyLine == 0) firstFaultyLine = answerLine;
            choiceProblems.push_back(lineText(answerLine) + fault);
        }
    }
    if (!choiceProblems.empty()) {
        // A fresh QuestionnaireLoad is returned, so the refused result carries an empty
        // questionnaire.
        QuestionnaireLoad refused;
        refused.problem = LoadProblem::BadChoices;
        refused.line = firstFaultyLine;
        refused.message = choiceProblems.front();
        refused.choiceProblems = std::move(choiceProblems);
        return refused;
    }
    return load;
}

std::optional<std::vector<std::string>> parseChoices(std::string_view answerLine)
{
    std::string_view rest = answerLine;
    // Leading blanks are skipped before the marker test, which compares ASCII upper case, so
    // "[CHOIX]" and "[Choix]" both match.
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.size() < kChoiceMarker.size() || upperAscii(std::string(rest.substr(0, kChoiceMarker.size()))) !=
                                                  upperAscii(std::string(kChoiceMarker)))
        return std::nullopt;
    rest.remove_prefix(kChoiceMarker.size());
    std::vector<std::string> choices;
    // Nothing but blanks after the marker gives an empty list, which choiceFaults reports as "no
    // choice".
    if (trimBlanks(rest).empty()) return choices;
    for (;;) {
        // Each "|" ends one choice and the last piece runs to the end of the line: " A | B |"
        // gives "A", "B" and "".
        const std::size_t bar = rest.find('|');
        choices.emplace_back(trimBlanks(rest.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return choices;
}

std::vector<std::string> choiceFaults(const std::vector<std::string> &choices, int question)
{
    std::vector<std::string> faults;
    const std::string which = "la question " + std::to_string(question);
    const std::size_t count = choices.size();
    // The three count checks exclude each other. Too many choices returns at once; too few falls
    // through, so empty choices and repeats are still reported.
    if (count == 0)
        faults.push_back(which + " est à choix multiples mais ne donne aucun choix : écrivez après [choix] "
                                 "de deux à six choix séparés par « | », le bon en premier");
    else if (count < static_cast<std::size_t>(kMinChoices))
        faults.push_back(which + " n'a qu'un choix : une question à choix multiples en a de deux à six, "
                                 "séparés par « | »");
    else if (count > static_cast<std::size_t>(kMaxChoices))
        // The line is to be rewritten anyway: its empty and repeated choices
        // are not listed (a damaged line could hold millions).
        return {which + " a " + std::to_string(count) +
                " choix : une question à choix multiples en a au plus six"};

    std::vector<int> empty;
    std::map<std::string, std::size_t> firstOf; // a normalised choice -> its first index
    std::vector<std::string> repeats;
    for (std::size_t i = 0; i < count; ++i) {
        if (answerIsBlank(choices[i])) {
            empty.push_back(static_cast<int>(i) + 1);
            continue;
        }
        // emplace keeps the first index when the key is already there, so a third copy is reported
        // against the first, not the second. Keys are normalised: "Paris" and "pa ris" both become
        // "PARIS".
        const auto [first, isNew] = firstOf.emplace(normalise(choices[i]), i);
        if (!isNew)
            repeats.push_back("les choix " + std::to_string(first->second + 1) + " et " +
                              std::to_string(i + 1) + " de " + which + " sont les mêmes (« " +
                              choices[first->second] + " » et « " + choices[i] +
                              " ») : majuscules et espaces mis à part, chaque choix doit différer "
                              "des autres");
    }
    // Faults come out in a fixed order: the count fault, then one message for all empty choices,
    // then each repeat.
    if (!empty.empty())
        faults.push_back(empty.size() == 1
                             ? "le choix " + numberList(empty) + " de " + which + " est vide"
                             : "les choix " + numberList(empty) + " de " + which + " sont vides");
    faults.insert(faults.end(), repeats.begin(), repeats.end());
    return faults;
}

int countChoiceQuestions(const Questionnaire &questionnaire)
{
    int count = 0;
    for (int k = 1; k <= questionnaire.nq; ++k)
        if (parseChoices(questionnaire.answerOf(k))) ++count;
    return count;
}

QuestionnaireLoad chargefichier(const fs::path &nomfich)
{
    std::string bytes;
    switch (readWholeFile(nomfich, kMaxQuestionnaireBytes, bytes)) {
    case ReadStatus::Ok:
        return parseQuestionnaire(bytes);
    case ReadStatus::Missing:
        return failure(LoadProblem::Unreadable, 0, "fichier introuvable");
    case ReadStatus::NotAFile:
        return failure(LoadProblem::Unreadable, 0, "c'est un dossier, pas un fichier");
    case ReadStatus::Unreadable:
        return failure(LoadProblem::Unreadable, 0, "fichier illisible (droits de lecture ?)");
    // TooLarge falls out of the switch to the same message parseQuestionnaire gives for oversized
    // bytes.
    case ReadStatus::TooLarge:
        break;
    }
    return failure(LoadProblem::TooLarge, 0,
                   "fichier trop volumineux pour être un questionnaire (plus de 16 Mo)");
}

fs::path resolvePicture(const std::string &line, const fs::path &folder)
{
    if (line.empty()) return {};
    std::string name = line;
    // Backslashes become slashes so a name written on Windows splits into parts on every system.
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path written(name);
    const fs::path path = written.is_relative() ? folder / written : written;
    std::error_code ec;
    // The exact path is tried first. An error from exists counts as missing and leads to the
    // case-blind walk.
    if (fs::exists(path, ec)) return path;

    // Walk the name part by part; a part missing as written is matched
    // against the folder's entries without regard to letter case, accented
    // letters included ("Église.PNG" finds "église.png").
    fs::path found = written.is_relative() ? folder : written.root_path();
    for (const fs::path &part : written.relative_path()) {
        if (fs::exists(found / part, ec)) {
            found /= part;
            continue;
        }
        const std::string wanted = comparableName(part.string());
        std::vector<fs::path> matches;
        // An error opening or stepping the directory ends the scan, leaving whatever matches were
        // found so far.
        for (fs::directory_iterator it(found, ec), end; !ec && it != end; it.increment(ec))
            if (comparableName(it->path().filename().string()) == wanted) matches.push_back(it->path());
        if (matches.empty())
            return path; // keep the name as written: loading it fails and the question shows no picture
        // Among several names that differ only in case, the smallest path is taken, so the result
        // does not depend on directory order; the walk then goes on inside it.
        found = *std::min_element(matches.begin(), matches.end());
    }
    return found;
}

std::string afficheaide(const std::vector<fs::path> &folders)
{
    for (const fs::path &folder : folders) {
        std::string bytes;
        // The help file is capped at 4 MiB.
        const auto status = readWholeFile(folder / kHelpFileName, 4u * 1024u * 1024u, bytes);
        // Only a missing file moves on to the next folder; any other read failure stops the search
        // with a message.
        if (status == ReadStatus::Missing) continue;
        if (status != ReadStatus::Ok)
            return std::string("Le fichier d'aide « ") + kHelpFileName + " » ne peut pas être lu.";
        std::string text;
        const std::string decoded = decodeText(bytes);
        // Re-joining the split lines ends each one with LF, including the last.
        for (const std::string_view line : text::splitLines(decoded)) {
            text += line;
            text += '\n';
        }
        // A file of only spaces, tabs and line ends counts as empty.
        if (text.find_first_not_of(" \t\n") == std::string::npos)
            return std::string("Le fichier d'aide « ") + kHelpFileName + " » est vide.";
        return text;
    }
    return std::string("Le fichier d'aide « ") + kHelpFileName +
           " » est introuvable : il doit se trouver dans le dossier des questionnaires.";
}

std::vector<std::string> listQuestionnaires(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Entries whose type cannot be read are skipped, like directories.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // Requiring more than four characters rules out a name that is only ".enq".
        if (name.size() > 4 && upperAscii(name.substr(name.size() - 4)) == ".ENQ") names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const std::string ua = toUpper(a), ub = toUpper(b);
        // Names equal apart from case fall back to byte order, e.g. "A.enq" before "a.enq", so the
        // sort order is complete.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

} // namespace enigmo
