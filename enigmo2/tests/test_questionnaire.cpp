/*
 * Checks the questionnaire reader against bytes and folders built inside each test. A file is a
 * comment line followed by groups of three lines: a blank or picture line, then a question, then
 * an answer. The tests fix how parseQuestionnaire decodes encodings and line ends, which faults
 * refuse a file with what line and message, and that a refused load keeps no question.
 * chargefichier adds the checks made on disk; listQuestionnaires and resolvePicture find files by
 * names matched without regard to case; afficheaide reads the help text; parseChoices and
 * countChoiceQuestions read the "[choix]" answer lines.
 */
#include "core/questionnaire.h"

#include "testing/tempfolder.h"
#include "testing/utf16bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace enigmo;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(Questionnaire, ReadsGroupsOfThreeLines)
{
    const QuestionnaireLoad load = parseQuestionnaire(
        "Capitales\r\n\r\n Capitale de la France ?\r\n Paris\r\nimg.bmp\r\nItalie ?\r\nRome\r\n");
    ASSERT_TRUE(load.ok()) << load.message;
    const Questionnaire &q = load.questionnaire;
    EXPECT_EQ(q.commentaire, "Capitales");
    EXPECT_EQ(q.nq, 2);
    EXPECT_EQ(q.nombredonnees, 2);
    const std::vector<std::string> store = {
        "", " Capitale de la France ?", " Paris", "img.bmp", "Italie ?", "Rome"};
    EXPECT_EQ(q.QuestionStore, store);
    EXPECT_EQ(q.pictureOf(2), "img.bmp");
    EXPECT_EQ(q.questionOf(1), " Capitale de la France ?");
    EXPECT_EQ(q.answerOf(2), "Rome");
}

// Every encoding and line ending must give the same UTF-8 text, and a last line with no line end
// is still read, as answer 1 is in two cases.
TEST(Questionnaire, AcceptsEveryLineEndAndEncoding)
{
    struct Case {
        std::string bytes;
        const char *what;
    } const cases[] = {
        {"G\xE9o\r\n\r\nO\xF9 ?\r\n\xC9t\xE9", "Windows-1252, CR LF, last line without its end"},
        {"G\xC3\xA9o\n\nO\xC3\xB9 ?\n\xC3\x89t\xC3\xA9\n", "UTF-8, LF"},
        {"\xEF\xBB\xBFG\xC3\xA9o\r\n\r\nO\xC3\xB9 ?\r\n\xC3\x89t\xC3\xA9\r\n",
         "UTF-8 with a byte-order mark"},
        {utf16(u"Géo\r\n\r\nOù ?\r\nÉté\r\n", false), "UTF-16 little-endian, CR LF"},
        {utf16(u"Géo\r\n\r\nOù ?\r\nÉté", true), "UTF-16 big-endian, last line without its end"},
    };
    for (const Case &c : cases) {
        const QuestionnaireLoad load = parseQuestionnaire(c.bytes);
        ASSERT_TRUE(load.ok()) << c.what;
        EXPECT_EQ(load.questionnaire.commentaire, "Géo") << c.what;
        EXPECT_EQ(load.questionnaire.questionOf(1), "Où ?") << c.what;
        EXPECT_EQ(load.questionnaire.answerOf(1), "Été") << c.what;
    }
}

TEST(Questionnaire, RefusesTextThatStillHoldsNulCharacters)
{
    struct Case {
        std::string bytes;
        int line;
        const char *what;
    } const cases[] = {
        {"T\0i\0t\0r\0e\0\r\0\n\0"s, 1, "UTF-16 without its byte order mark"},
        {"Titre\r\n\r\nQuestion\0 ?\r\nR\r\n"s, 3, "a stray NUL byte"},
        {"T\r\n\0\r\n"s, 2, "a NUL at the start of a line"},
        {"T\r\n\r\nQ\r\n\0R\r\n"s, 4, "a NUL opening the answer's line"},
        {utf16(u"T\r\n\r\nQ ?\r\nR\0\r\n"s, true), 4, "a NUL character in UTF-16"},
    };
    for (const Case &c : cases) {
        const QuestionnaireLoad load = parseQuestionnaire(c.bytes);
        EXPECT_EQ(load.problem, LoadProblem::NulCharacter) << c.what;
        EXPECT_EQ(load.line, c.line) << c.what;
        EXPECT_NE(load.message.find("caractère nul"), std::string::npos) << load.message;
        EXPECT_EQ(load.questionnaire.nq, 0) << c.what;
    }
}

// A file holding only its comment line is sound and has no question, even with no line end or with
// an empty comment.
TEST(Questionnaire, CommentOnlyFileHasNoQuestion)
{
    for (const char *bytes : {"Rien\r\n", "Rien", "\r\n"}) {
        const QuestionnaireLoad load = parseQuestionnaire(bytes);
        ASSERT_TRUE(load.ok()) << bytes;
        EXPECT_EQ(load.questionnaire.nq, 0);
        EXPECT_TRUE(load.questionnaire.QuestionStore.empty());
    }
}

// Lines of the second case: 1 T, 2 blank, 3 question, 4 answer, 5 blank, then the end. A blank
// line with nothing after it is surplus; it is reported at its first line, in the plural when
// there are two. A blank or picture line followed by too few lines is an incomplete group instead,
// reported at the group's first line.
TEST(Questionnaire, MalformedFilesNameTheProblemAndLine)
{
    struct Case {
        std::string bytes;
        LoadProblem problem;
        int line;
        const char *words;
    } const cases[] = {
        {"", LoadProblem::Empty, 1, "fichier vide"},
        {"T\r\n\r\nQ ?\r\nR\r\n\r\n", LoadProblem::TrailingEmptyLines, 5, "ligne vide en trop"},
        {"T\r\n\r\nQ ?\r\nR\r\n\r\n\r\n", LoadProblem::TrailingEmptyLines, 5, "lignes vides en trop"},
        {"T\r\n\r\nQ ?\r\nR\r\nimg.png\r\n", LoadProblem::EndsInsideGroup, 5, "la question 2 est incomplète"},
        {"T\r\n\r\nQ ?\r\nR\r\n\r\nQ2 ?\r\n", LoadProblem::EndsInsideGroup, 5, "il manque la réponse"},
        {"T\r\n\r\n", LoadProblem::EndsInsideGroup, 2, "la question 1 est incomplète"},
    };
    for (const Case &c : cases) {
        const QuestionnaireLoad load = parseQuestionnaire(c.bytes);
        EXPECT_EQ(load.problem, c.problem) << c.words;
        EXPECT_EQ(load.line, c.line) << c.words;
        EXPECT_NE(load.message.find(c.words), std::string::npos) << load.message;
        // Every message opens with "ligne N : ", using the same N as load.line.
        EXPECT_NE(load.message.find("ligne " + std::to_string(c.line) + " : "), std::string::npos)
            << load.message;
        EXPECT_EQ(load.questionnaire.nq, 0) << "nothing of a refused file is kept";
    }
}

TEST(Questionnaire, RefusesMoreQuestionsThanTheDrawCanNumber)
{
    std::string bytes = "Beaucoup\n";
    // Each group is the five bytes \nQ\nR\n, so this loop writes kMaxQuestions + 1 questions, one
    // too many.
    for (int k = 0; k <= kMaxQuestions; ++k)
        bytes += "\nQ\nR\n";
    const QuestionnaireLoad load = parseQuestionnaire(bytes);
    EXPECT_EQ(load.problem, LoadProblem::TooManyQuestions);
    // Dropping one group's five bytes leaves exactly kMaxQuestions, which is still accepted.
    bytes.resize(bytes.size() - 5);
    EXPECT_EQ(parseQuestionnaire(bytes).questionnaire.nq, kMaxQuestions);
}

TEST(Questionnaire, FilesOnDisk)
{
    TempFolder dir;
    const fs::path good = dir.write("bon.enq", "T\r\n\r\nQ ?\r\nR\r\n");
    EXPECT_EQ(chargefichier(good).questionnaire.nq, 1);

    const QuestionnaireLoad missing = chargefichier(dir.path() / "absent.enq");
    EXPECT_EQ(missing.problem, LoadProblem::Unreadable);
    EXPECT_EQ(missing.message, "fichier introuvable");
    EXPECT_EQ(chargefichier(dir.path()).problem, LoadProblem::Unreadable);

    // Seeking past kMaxQuestionnaireBytes and writing one byte makes the file 11 bytes over the
    // limit without writing the bytes in between.
    std::ofstream(dir.path() / "gros.enq", std::ios::binary).seekp(kMaxQuestionnaireBytes + 10) << 'x';
    EXPECT_EQ(chargefichier(dir.path() / "gros.enq").problem, LoadProblem::TooLarge);
}

// Only regular files whose names end in .enq, in any case, are listed, sorted without regard to
// case. "enq", "x.enq.bak", notes.txt and the folder dossier.enq are left out.
TEST(Questionnaire, ListsEnqFilesSortedIgnoringCase)
{
    TempFolder dir;
    for (const char *name : {"zoo.enq", "Alpha.ENQ", "beta.enq", "notes.txt", "enq", "x.enq.bak"})
        dir.write(name, "T\n");
    fs::create_directories(dir.path() / "dossier.enq");
    const std::vector<std::string> expected = {"Alpha.ENQ", "beta.enq", "zoo.enq"};
    EXPECT_EQ(listQuestionnaires(dir.path()), expected);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(listQuestionnaires(dir.path() / "absent").empty());
}

// Backslashes act as folder separators, and a match found without regard to case returns the name
// as it is on disk. An absolute name ignores the folder, and an empty name gives an empty path. A
// name that matches nothing is joined to the folder as written.
TEST(Questionnaire, PicturePaths)
{
    TempFolder dir;
    dir.write("images/Carte.BMP", "BM");
    dir.write("photo.png", "x");
    EXPECT_EQ(resolvePicture("", dir.path()), fs::path());
    EXPECT_EQ(resolvePicture("photo.png", dir.path()), dir.path() / "photo.png");
    EXPECT_EQ(resolvePicture("images\\Carte.BMP", dir.path()), dir.path() / "images/Carte.BMP");
    EXPECT_EQ(resolvePicture("IMAGES\\carte.bmp", dir.path()), dir.path() / "images/Carte.BMP")
        << "names written where case does not matter";
    EXPECT_EQ(resolvePicture((dir.path() / "photo.png").string(), "/elsewhere"), dir.path() / "photo.png");
    EXPECT_EQ(resolvePicture("absent.gif", dir.path()), dir.path() / "absent.gif");
}

// Case is also ignored for accented letters, and a name stored on disk in Windows-1252 is matched
// from UTF-8. An exact match is taken before any other, and a dropped accent makes another name,
// so eglise.png falls back to the path as written.
TEST(Questionnaire, PictureNamesMatchWhateverTheCaseOfAccentedLetters)
{
    TempFolder dir;
    dir.write("Images/église.png", "x");
    dir.write("\xC9t\xE9.bmp", "x"); // a name written on disk in Windows-1252
    dir.write("Photo.png", "x");
    dir.write("photo.png", "x");
    EXPECT_EQ(resolvePicture("images\\Église.PNG", dir.path()), dir.path() / "Images/église.png");
    EXPECT_EQ(resolvePicture("ÉTÉ.BMP", dir.path()), dir.path() / "\xC9t\xE9.bmp");
    EXPECT_EQ(resolvePicture("photo.png", dir.path()), dir.path() / "photo.png") << "the exact name wins";
    EXPECT_EQ(resolvePicture("Photo.png", dir.path()), dir.path() / "Photo.png") << "the exact name wins";
    EXPECT_EQ(resolvePicture("PHOTO.PNG", dir.path()), dir.path() / "Photo.png") << "the first of the others";
    EXPECT_EQ(resolvePicture("eglise.png", dir.path() / "Images"), dir.path() / "Images/eglise.png")
        << "an accent left out is another name";
}

// Folders are searched in order and the first one holding enigmoaide.txt wins, so c's file is
// never read. CR LF becomes LF, and when no folder has the file, the text says it is
// "introuvable".
TEST(Questionnaire, HelpTextFromTheFirstFolderThatHasIt)
{
    TempFolder dir;
    dir.write("b/enigmoaide.txt", "Aide\r\nsur deux lignes\r\n");
    dir.write("c/enigmoaide.txt", "autre");
    EXPECT_EQ(afficheaide({dir.path() / "a", dir.path() / "b", dir.path() / "c"}), "Aide\nsur deux lignes\n");
    const std::string missing = afficheaide({dir.path() / "a"});
    EXPECT_NE(missing.find("introuvable"), std::string::npos);
    // The literal is split so that the e is not read as part of the \xE9 escape; that byte is
    // Windows-1252 é, and the text shown gets a final line end.
    dir.write("d/enigmoaide.txt", "Aide accentu\xE9"
                                  "e");
    EXPECT_EQ(afficheaide({dir.path() / "d"}), "Aide accentuée\n");
}

// Empty and blank-only files give one message; a file that cannot be read, whether over 4 MB or a
// folder, gives another. A last line cut short is still shown, with a line end added.
TEST(Questionnaire, HelpTextThatCannotBeShownIsSaid)
{
    const std::string cannotRead = "Le fichier d'aide « enigmoaide.txt » ne peut pas être lu.";
    const std::string empty = "Le fichier d'aide « enigmoaide.txt » est vide.";
    struct Case {
        const char *what;
        std::string bytes; // "<dossier>": a folder stands in its place
        std::string shown;
    } const cases[] = {
        {"empty", "", empty},
        {"only line ends and blanks", "\r\n \r\n\t\r\n", empty},
        {"larger than 4 MB", std::string(4u * 1024u * 1024u + 1u, 'a'), cannotRead},
        {"a folder in its place", "<dossier>", cannotRead},
        {"UTF-16 with its mark", utf16(u"Aide\r\nà lire\r\n", true), "Aide\nà lire\n"},
        {"cut inside its last line", "Aide\r\nsur deux li", "Aide\nsur deux li\n"},
    };
    for (const Case &c : cases) {
        // A fresh folder for each case, so a file or folder left by one case never stands in for
        // the next.
        TempFolder dir;
        if (c.bytes == "<dossier>")
            fs::create_directories(dir.path() / kHelpFileName);
        else
            dir.write(kHelpFileName, c.bytes);
        EXPECT_EQ(afficheaide({dir.path()}), c.shown) << c.what;
    }
}

// A line is multiple choice only when it starts with [choix], in any case, after leading blanks.
// The rest is split on | and each piece trimmed of spaces and tabs. Nothing after the tag gives no
// choice, and each | makes a piece even when it is empty, so "Rome |" gives Rome and "".
TEST(QuestionnaireChoices, ReadsTheChoicesOfAMultipleChoiceLine)
{
    using Choices = std::vector<std::string>;
    struct Case {
        const char *line;
        std::optional<Choices> choices;
    } const cases[] = {
        {"Paris", std::nullopt},
        {"", std::nullopt},
        {"Paris [choix] Rome | Oslo", std::nullopt},
        {"[choi", std::nullopt},
        {"[choix] Paris | Rome | Oslo", Choices{"Paris", "Rome", "Oslo"}},
        {"[choix]Paris|Rome", Choices{"Paris", "Rome"}},
        {" \t[CHOIX] Le Louvre\t|  Orsay ", Choices{"Le Louvre", "Orsay"}},
        {"[Choix] Rome", Choices{"Rome"}},
        {"[choix]", Choices{}},
        {"[choix]  \t", Choices{}},
        {"[choix] Rome |", Choices{"Rome", ""}},
        {"[choix] | Rome | | Oslo", Choices{"", "Rome", "", "Oslo"}},
        {"[choix] Pierre et le loup | Casse-Noisette", Choices{"Pierre et le loup", "Casse-Noisette"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseChoices(c.line), c.choices) << '"' << c.line << '"';
}

// With nine pieces only the count is reported, though G repeats and the last piece is empty. A
// no-break space counts as empty. Sameness ignores case, accented letters included, and spaces, so
// LELOUVRE equals Le Louvre. Empty choices are reported before repeated ones.
TEST(QuestionnaireChoices, FaultyChoicesRefuseTheFileWithEveryFaultAndItsLine)
{
    struct Case {
        std::string answer; // of question 1, on line 4
        std::vector<std::string> problems;
    } const cases[] = {
        {"[choix]",
         {"ligne 4 : la question 1 est à choix multiples mais ne donne aucun choix : écrivez après "
          "[choix] de deux à six choix séparés par « | », le bon en premier"}},
        {"[choix] Rome",
         {"ligne 4 : la question 1 n'a qu'un choix : une question à choix multiples en a de "
          "deux à six, séparés par « | »"}},
        {"[choix] A | B | C | D | E | F | G | G |",
         {"ligne 4 : la question 1 a 9 choix : une question à choix multiples en a au plus six"}},
        {"[choix] Rome | | Oslo |", {"ligne 4 : les choix 2 et 4 de la question 1 sont vides"}},
        {"[choix] Rome | \xC2\xA0", {"ligne 4 : le choix 2 de la question 1 est vide"}},
        {"[choix] Le Louvre | Orsay | le louvre | LELOUVRE",
         {"ligne 4 : les choix 1 et 3 de la question 1 sont les mêmes (« Le Louvre » et « le louvre ») : "
          "majuscules et espaces mis à part, chaque choix doit différer des autres",
          "ligne 4 : les choix 1 et 4 de la question 1 sont les mêmes (« Le Louvre » et « LELOUVRE ») : "
          "majuscules et espaces mis à part, chaque choix doit différer des autres"}},
        {"[choix] Élan | élan",
         {"ligne 4 : les choix 1 et 2 de la question 1 sont les mêmes (« Élan » et "
          "« élan ») : majuscules et espaces mis à part, chaque choix doit différer des autres"}},
        {"[choix] Rome |  | Rome",
         {"ligne 4 : le choix 2 de la question 1 est vide",
          "ligne 4 : les choix 1 et 3 de la question 1 sont les mêmes (« Rome » et « Rome ») : majuscules et "
          "espaces mis à part, chaque choix doit différer des autres"}},
    };
    for (const Case &c : cases) {
        const QuestionnaireLoad load =
            parseQuestionnaire("T\r\n\r\nQ ?\r\n" + c.answer + "\r\n\r\nQ2 ?\r\nR\r\n");
        EXPECT_EQ(load.problem, LoadProblem::BadChoices) << c.answer;
        EXPECT_EQ(load.line, 4) << c.answer;
        EXPECT_EQ(load.choiceProblems, c.problems) << c.answer;
        EXPECT_EQ(load.message, c.problems.front()) << c.answer;
        EXPECT_EQ(load.questionnaire.nq, 0) << "nothing of a refused file is kept";
    }

    // Faults on several questions: all of them, in file order; the first one
    // is the message and its line.
    const QuestionnaireLoad several =
        parseQuestionnaire("T\n\nQ1\n[choix] A | B\n\nQ2\n[choix] A\n\nQ3\nR\n\nQ4\n[choix] A | a\n");
    EXPECT_EQ(several.line, 7);
    ASSERT_EQ(several.choiceProblems.size(), 2u);
    EXPECT_EQ(several.choiceProblems[0].rfind("ligne 7 : la question 2 n'a qu'un choix", 0), 0u);
    EXPECT_EQ(several.choiceProblems[1].rfind("ligne 13 : les choix 1 et 2 de la question 4", 0), 0u);
}

// Six choices is the most that is still accepted. countChoiceQuestions counts the questions whose
// answer is a [choix] line.
TEST(QuestionnaireChoices, SoundChoicesPlayAndAreCounted)
{
    const QuestionnaireLoad load = parseQuestionnaire(
        "Musique\n\nQui ?\n[choix] Bach | Mozart\n\nQuoi ?\nUne fugue\n\nCombien ?\n[choix] 1|2|3|4|5|6\n");
    ASSERT_TRUE(load.ok()) << load.message;
    EXPECT_EQ(load.questionnaire.answerOf(1), "[choix] Bach | Mozart") << "lines are kept as they stand";
    EXPECT_EQ(countChoiceQuestions(load.questionnaire), 2);
    EXPECT_EQ(countChoiceQuestions(parseQuestionnaire("T\n\nQ\nR\n").questionnaire), 0);
}
