#include "core/questionnaire.h"

#include "core/text.h"
#include "encoding/encoding.h"
#include "text/lines.h"

#include <algorithm>
#include <fstream>
#include <iterator>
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
    load.message = line > 0 ? lineText(line) + message : std::move(message);
    return load;
}

enum class ReadStatus { Ok, Missing, NotAFile, Unreadable, TooLarge };

ReadStatus readWholeFile(const fs::path &path, std::uintmax_t limit, std::string &bytes)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return ReadStatus::Missing;
    if (fs::is_directory(status)) return ReadStatus::NotAFile;
    const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    if (!ec && size > limit) return ReadStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    bytes.clear();
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) return ReadStatus::TooLarge;
    }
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

std::string upperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

QuestionnaireLoad parseQuestionnaire(std::string_view bytes)
{
    if (bytes.size() > kMaxQuestionnaireBytes)
        return failure(LoadProblem::TooLarge, 0,
                       "fichier trop volumineux pour être un questionnaire (plus de 16 Mo)");
    const std::string text = decodeText(bytes);
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return failure(
            LoadProblem::NulCharacter, lineOf(text, nul),
            "le fichier contient un caractère nul (octet 0) : ce n'est pas un texte que le jeu "
            "sait lire ; enregistrez-le en UTF-8 (ou en UTF-16 avec sa marque d'ordre des octets)");
    const std::vector<std::string_view> lines = text::splitLines(text);
    if (lines.empty())
        return failure(LoadProblem::Empty, 1, "fichier vide : il n'a même pas sa ligne de titre");

    const std::size_t groupLines = lines.size() - 1;
    const std::size_t complete = groupLines / 3;
    const std::size_t rest = groupLines % 3;
    if (rest != 0) {
        const int question = static_cast<int>(complete) + 1;
        const int groupStart = 3 * question - 1; // line number of the group's picture line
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
    if (complete > static_cast<std::size_t>(kMaxQuestions))
        return failure(LoadProblem::TooManyQuestions, 3 * (kMaxQuestions + 1) - 1,
                       "trop de questions : un questionnaire en compte au plus " +
                           std::to_string(kMaxQuestions));

    QuestionnaireLoad load;
    load.questionnaire.commentaire = lines.front();
    load.questionnaire.QuestionStore.assign(lines.begin() + 1, lines.end());
    load.questionnaire.nq = static_cast<int>(complete);
    load.questionnaire.nombredonnees = load.questionnaire.nq;
    return load;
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
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path written(name);
    const fs::path path = written.is_relative() ? folder / written : written;
    std::error_code ec;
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
        for (fs::directory_iterator it(found, ec), end; !ec && it != end; it.increment(ec))
            if (comparableName(it->path().filename().string()) == wanted) matches.push_back(it->path());
        if (matches.empty())
            return path; // keep the name as written: loading it fails and the question shows no picture
        found = *std::min_element(matches.begin(), matches.end());
    }
    return found;
}

std::string afficheaide(const std::vector<fs::path> &folders)
{
    for (const fs::path &folder : folders) {
        std::string bytes;
        const auto status = readWholeFile(folder / kHelpFileName, 4u * 1024u * 1024u, bytes);
        if (status == ReadStatus::Missing) continue;
        if (status != ReadStatus::Ok)
            return std::string("Le fichier d'aide « ") + kHelpFileName + " » ne peut pas être lu.";
        std::string text;
        const std::string decoded = decodeText(bytes);
        for (const std::string_view line : text::splitLines(decoded)) {
            text += line;
            text += '\n';
        }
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
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && upperAscii(name.substr(name.size() - 4)) == ".ENQ") names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const std::string ua = toUpper(a), ub = toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

} // namespace enigmo
