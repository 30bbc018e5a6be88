// Questionnaire files (".enq"): a comment line, then three lines per
// question (picture file name, question text, expected answer). Lines are
// kept exactly as they stand. An answer line that starts with "[choix]" lists
// the choices of a multiple-choice question, the right one first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enigmo {

// Files larger than this are not questionnaires; they are refused rather than read whole.
inline constexpr std::uintmax_t kMaxQuestionnaireBytes = 16u * 1024u * 1024u;
// The question drawn is kept in a 16-bit number.
inline constexpr int kMaxQuestions = 32767;

struct Questionnaire {
    std::string commentaire;
    // Three entries per question: picture, question, answer of question k at 3k-3, 3k-2, 3k-1.
    std::vector<std::string> QuestionStore;
    int nq = 0;
    int nombredonnees = 0;

    const std::string &pictureOf(int k) const { return QuestionStore[3 * k - 3]; }
    const std::string &questionOf(int k) const { return QuestionStore[3 * k - 2]; }
    const std::string &answerOf(int k) const { return QuestionStore[3 * k - 1]; }
};

enum class LoadProblem {
    None,
    Unreadable,
    TooLarge,
    Empty,
    EndsInsideGroup,
    TrailingEmptyLines,
    TooManyQuestions,
    NulCharacter,
    BadChoices
};

struct QuestionnaireLoad {
    Questionnaire questionnaire; // complete only when problem is None
    LoadProblem problem = LoadProblem::None;
    int line = 0;        // line the problem is found at, from 1 (0 for the whole file)
    std::string message; // French, names the problem and its line
    // BadChoices: every fault of the multiple-choice lines, each "ligne N : ..."
    // with its answer line, in file order; message is the first of them.
    std::vector<std::string> choiceProblems;

    bool ok() const { return problem == LoadProblem::None; }
};

// Reads a questionnaire from the bytes of its file (UTF-8, Windows-1252 or
// UTF-16 with its byte order mark; CR LF, LF or CR). A text that still holds
// a NUL character (a UTF-16 file without its mark, a binary file) is refused,
// and so is a file with a faulty multiple-choice line (choiceFaults).
QuestionnaireLoad parseQuestionnaire(std::string_view bytes);

// The marker that makes an answer line multiple-choice, at the start of the
// line (blanks before it allowed), its letters in any case ("[Choix]").
inline constexpr std::string_view kChoiceMarker = "[choix]";
inline constexpr int kMinChoices = 2;
inline constexpr int kMaxChoices = 6;

// The choices of a multiple-choice answer line "[choix] BONNE | FAUSSE 1 | …"
// (the right one first), blanks around each trimmed; nothing when the line is
// a typed answer. Blanks are spaces and tabs. Nothing but blanks after the
// marker gives an empty list; otherwise every "|" separates two choices, so
// "[choix] A |" gives "A" and an empty choice.
std::optional<std::vector<std::string>> parseChoices(std::string_view answerLine);

// What is wrong with the choices of question `question` (French, without a
// line number), in the order they are found: fewer than two or more than six
// choices, empty choices (nothing visible), choices that are the same once
// normalised as answers are (letter case and spaces aside). Empty when they
// can be played.
std::vector<std::string> choiceFaults(const std::vector<std::string> &choices, int question);

// The number of multiple-choice questions of a questionnaire.
int countChoiceQuestions(const Questionnaire &questionnaire);

// Reads the questionnaire file at path; nothing stays open afterwards.
QuestionnaireLoad chargefichier(const std::filesystem::path &nomfich);

// A picture line as a path: "\" separators become "/", a relative name is
// taken from the given folder; an empty line gives an empty path. When the
// exact name is missing, a file whose name differs only in letter case is
// used (questionnaires written on systems that ignore case), accented
// letters included; a name as written wins over one that differs in case.
std::filesystem::path resolvePicture(const std::string &line, const std::filesystem::path &folder);

inline constexpr const char *kHelpFileName = "enigmoaide.txt";

// The help text, read whole from the first folder that holds the help file,
// line ends as LF. When no folder has it, a French sentence saying so.
std::string afficheaide(const std::vector<std::filesystem::path> &folders);

// The "*.enq" files of a folder (the extension in any letter case), sorted
// as a file list shows them: by name, ignoring case.
std::vector<std::string> listQuestionnaires(const std::filesystem::path &folder);

} // namespace enigmo
