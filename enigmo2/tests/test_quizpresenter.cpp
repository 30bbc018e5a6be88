/*
 * Exercises QuizPresenter through its public calls and checks the QuizView fields it sets, with a
 * ScriptedRandom supplying each draw so the question order and the revealed letters are fixed. A
 * Quiz fixture builds a questionnaire in memory, starts the engine, opens /data and loads the
 * file. Tests then drive it with nextQuestion, answer, tick and the frame calls, in the order a
 * user would. The checks read back the status line, the score text and visibility flags. They also
 * check the focus and finished-game results, which each come out once and then as nullopt.
 */
#include "core/text.h"
#include "scriptedrandom.h"
#include "ui/quizpresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace enigmo;

namespace {

// Builds QuestionStore as three strings per question: picture file, question text, answer.
// {"Paris","Rome"} gives "", "Question 1 ?", "Paris", "image2.png", "Question 2 ?", "Rome", so
// question 1 never has a picture and every text has the "Question N ?" form that shown() parses.
Questionnaire makeQuestionnaire(const std::vector<std::string> &answers)
{
    Questionnaire q;
    q.commentaire = "Essai";
    for (std::size_t k = 0; k < answers.size(); ++k) {
        q.QuestionStore.push_back(k == 0 ? "" : "image" + std::to_string(k + 1) + ".png");
        q.QuestionStore.push_back("Question " + std::to_string(k + 1) + " ?");
        q.QuestionStore.push_back(answers[k]);
    }
    // Both counts are the number of answers; an empty list gives 0, the questionnaire with no
    // questions used by EmptyQuestionnaireEndsAtOnce.
    q.nq = q.nombredonnees = static_cast<int>(answers.size());
    return q;
}

// A started engine with a questionnaire "quiz.enq" loaded from /data.
struct Quiz {
    // Takes the steps a user would before the first question: start, open the folder, load the
    // file. The last takeFocus uses up the pending focus request, so each test sees only requests
    // made by its own calls.
    explicit Quiz(const std::vector<std::string> &answers, std::string separator = ",")
        : engine(random, std::move(separator))
    {
        engine.start();
        engine.openFileFrame("/data", {"quiz.enq"});
        engine.loadQuestionnaire(makeQuestionnaire(answers), "/data/quiz.enq");
        engine.takeFocus();
    }
    void answer(const std::string &text)
    {
        // Typing, then validating: validereponse judges whatever editAnswer last stored.
        engine.editAnswer(text);
        engine.validereponse();
    }
    // The expected answer of the question on screen, as written in the file.
    std::string rightAnswer() const { return engine.session().current().answer; }
    // The number of the question on screen, from its text "Question N ?".
    int shown() const { return std::stoi(engine.session().current().text.substr(9)); }
    // The attempt the status line shows: "1er Essai." or "N eme Essai.".
    int attempt() const
    {
        const std::string &status = view().Labeletat.text;
        if (status.ends_with("1er Essai.")) return 1;
        // For "   3eme Essai." the search finds "eme", and the space searched backwards from just
        // before it sits in front of the digits, so the substring is "3"; numbers of two or more
        // digits parse the same way.
        const std::size_t end = status.rfind("eme Essai.");
        const std::size_t start = status.rfind(' ', end - 1);
        return std::stoi(status.substr(start + 1, end - start - 1));
    }
    const QuizView &view() const { return engine.view(); }

    // random is declared before engine, so it is constructed first and is ready when the
    // initialiser list builds the engine from it; members initialise in declaration order.
    ScriptedRandom random;
    QuizPresenter engine;
};

} // namespace

// start shows only the file, options and help buttons with the picture, sets status and score to
// "0" and asks for focus on Comfichier.
TEST(QuizPresenter, StartUpShowsTheInvitation)
{
    ScriptedRandom random;
    QuizPresenter engine(random);
    engine.start();
    const QuizView &v = engine.view();
    EXPECT_TRUE(v.Comfichier.visible && v.Comoptions.visible && v.Comaide.visible && v.Picture1.visible);
    EXPECT_FALSE(v.Comsuite.visible || v.Comfin.visible || v.cadfichier.visible || v.cadaide.visible ||
                 v.etquestion.visible || v.Texreponse.visible || v.Comvalrep.visible);
    EXPECT_EQ(v.picture.kind, PictureContent::Kind::Message);
    EXPECT_EQ(v.picture.message, " Cliquer sur Fichier ");
    EXPECT_EQ(v.etscore.text, "0");
    EXPECT_EQ(v.Labeletat.text, "0");
    EXPECT_EQ(engine.takeFocus(), Focus::Comfichier);
    EXPECT_EQ(engine.takeFocus(), std::nullopt) << "a focus request is handed out once";
    // start reseeds the generator once; endQuiz adds one more, as
    // EndResetsTheWindowButKeepsTheDelay checks.
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(engine.delay(), 30);
}

TEST(QuizPresenter, LoadingPreparesTheStatusAndTheDraw)
{
    Quiz quiz({"Paris", "Rome"});
    // After loading, the status holds just the file name; the full status line appears only once a
    // question is drawn.
    EXPECT_EQ(quiz.view().Labeletat.text, "quiz.enq");
    EXPECT_TRUE(quiz.view().Comsuite.visible);
    EXPECT_TRUE(quiz.engine.session().loaded());
}

TEST(QuizPresenter, NextQuestionShowsItWithCountdown)
{
    Quiz quiz({"Paris", "Rome"});
    // With two questions, 0.9 draws question 2, so its picture "image2.png" is joined to the
    // folder /data.
    quiz.random.script({0.9}); // draws question 2
    quiz.engine.nextQuestion();
    const QuizView &v = quiz.view();
    // "Quest. no" counts questions asked, not the number of the one drawn, so it reads 1 while
    // question 2 is on screen.
    EXPECT_EQ(v.Labeletat.text, "quiz.enq  /  2 quests. / Quest. no  1 / Délai :  30 Sec.    /  1er Essai.");
    EXPECT_EQ(quiz.engine.session().asked(), 1);
    EXPECT_EQ(quiz.shown(), 2);
    EXPECT_EQ(v.etquestion.text, "Question 2 ?");
    EXPECT_EQ(v.picture.kind, PictureContent::Kind::Picture);
    EXPECT_EQ(v.picture.image, std::filesystem::path("/data/image2.png"));
    EXPECT_TRUE(v.etquestion.visible && v.Texreponse.visible && v.Comvalrep.visible && v.Comfin.visible);
    EXPECT_FALSE(v.Comsuite.visible || v.Comfichier.visible || v.Comoptions.visible || v.Comaide.visible);
    EXPECT_TRUE(v.minchrono);
    EXPECT_EQ(v.etsec.text, "30 Sec.");
    EXPECT_EQ(quiz.engine.takeFocus(), Focus::Texreponse);

    // 0.0 draws question 1, whose picture entry is empty, so the picture area is cleared rather
    // than showing a file.
    quiz.random.script({0.0}); // question 1 has no picture line
    quiz.answer("rome");
    quiz.engine.nextQuestion();
    EXPECT_EQ(v.picture.kind, PictureContent::Kind::Empty);
}

// Only letter case and blanks are ignored; punctuation, a hyphen, a missing letter or a changed
// accent make the answer wrong. Case folding reaches accented capitals, so "été" matches "Été"
// while "ete" does not.
TEST(QuizPresenter, MatchingIgnoresCaseAndBlanksOnly)
{
    struct Case {
        const char *typed;
        bool right;
    } const cases[] = {
        {"mont blanc", true},  {"  MONT   blanc  ", true}, {"montblanc", true},   {"Mont Blanc.", false},
        {"Mont-Blanc", false}, {"mont blan", false},       {"Mönt Blanc", false},
    };
    for (const Case &c : cases) {
        Quiz quiz({"Mont Blanc"});
        quiz.engine.nextQuestion();
        quiz.answer(c.typed);
        EXPECT_EQ(quiz.view().eterreur.text, c.right ? "EXACT !" : "ERREUR !") << c.typed;
    }
    Quiz accents({"Été"});
    accents.engine.nextQuestion();
    accents.answer("ete");
    EXPECT_EQ(accents.view().eterreur.text, "ERREUR !");
    accents.answer("été");
    EXPECT_EQ(accents.view().eterreur.text, "EXACT !");
}

TEST(QuizPresenter, EmptyOrRepeatedAnswerIsRefusedWithoutUsingAnAttempt)
{
    Quiz quiz({"Paris"});
    quiz.engine.nextQuestion();
    // An empty box is refused with "Réponse ?!", leaves the validate button visible, and the
    // attempt count stays at 1.
    quiz.answer("");
    EXPECT_EQ(quiz.view().eterreur.text, "Réponse ?!");
    EXPECT_TRUE(quiz.view().eterreur.visible && quiz.view().Comvalrep.visible);
    EXPECT_EQ(quiz.attempt(), 1);

    quiz.answer("Lyon");
    EXPECT_EQ(quiz.attempt(), 2);
    // Repeating the last answer exactly is refused like an empty one. The comparison is on raw
    // text, so "lyon" after "Lyon" is a new attempt.
    quiz.answer("Lyon");
    EXPECT_EQ(quiz.view().eterreur.text, "Réponse ?!");
    EXPECT_EQ(quiz.attempt(), 2);
    quiz.answer("lyon"); // the raw texts differ: a new attempt
    EXPECT_EQ(quiz.attempt(), 3);

    // With one second left the same answer counts again.
    for (int t = 0; t < 29; ++t)
        quiz.engine.tick();
    // Twenty-nine ticks take 30 seconds down to 1; in that last second the repeated answer is
    // judged again and uses attempt 4.
    ASSERT_EQ(quiz.view().etsec.text, "1 Sec.");
    quiz.answer("lyon");
    EXPECT_EQ(quiz.view().eterreur.text, "ERREUR !");
    EXPECT_EQ(quiz.attempt(), 4);
}

TEST(QuizPresenter, FourWrongAnswersRevealLettersThenTheAnswer)
{
    Quiz quiz({"Paris", "Rome"});
    // 0.0 draws question 1 of 2; the next two values choose the letters that the second and third
    // wrong answers reveal.
    quiz.random.script({0.0, 0.5, 0.9}); // draws question 1; then the random letters
    quiz.engine.nextQuestion();
    ASSERT_EQ(quiz.shown(), 1);
    const std::string before = quiz.view().etscore.text;

    // The first wrong answer reveals the first letter and each later one adds a scripted letter,
    // all in capitals, while the status moves to the next attempt.
    struct Step {
        const char *hint;
        const char *status;
    } const steps[] = {
        {"P - - - - ", "quiz.enq  /  2 quests. / Quest. no  1 / Délai :  30 Sec.    /   2eme Essai."},
        {"P - - - S ", "quiz.enq  /  2 quests. / Quest. no  1 / Délai :  30 Sec.    /   3eme Essai."},
        {"P - - I S ", "quiz.enq  /  2 quests. / Quest. no  1 / Délai :  30 Sec.    /   4eme Essai."},
    };
    const char *wrong[] = {"Lyon", "Nice", "Lille", "Brest"};
    for (int i = 0; i < 3; ++i) {
        quiz.answer(wrong[i]);
        EXPECT_EQ(quiz.view().eterreur.text, "ERREUR !");
        EXPECT_EQ(quiz.view().etcetait.text, steps[i].hint) << "after attempt " << i + 1;
        EXPECT_EQ(quiz.view().Labeletat.text, steps[i].status);
        EXPECT_TRUE(quiz.view().Comvalrep.visible);
        EXPECT_FALSE(quiz.view().Comsuite.visible);
    }
    // The fourth wrong answer shows the whole answer in capitals, shows Comsuite, hides Comvalrep
    // and scores 0 for the question, but leaves the countdown running.
    quiz.answer(wrong[3]);
    EXPECT_EQ(quiz.view().etcetait.text, "C'était : PARIS");
    EXPECT_TRUE(quiz.view().etcetait.visible && quiz.view().Comsuite.visible);
    EXPECT_FALSE(quiz.view().Comvalrep.visible);
    EXPECT_TRUE(quiz.view().minchrono) << "a wrong answer does not stop the countdown";
    EXPECT_EQ(quiz.view().etscore.text, "00,0  /  1");
    EXPECT_NE(before, quiz.view().etscore.text);
    EXPECT_EQ(quiz.engine.takeFocus(), Focus::Comsuite);

    // The failed question comes back, counted one higher, and then earns nothing.
    quiz.random.script({0.99});
    // Even with 0.99 scripted, the failed question 1 comes back first, as "Quest. no 2" with
    // attempt 1 and no hint. A right answer then adds nothing, so the score stays "00,0  /  1".
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.shown(), 1);
    EXPECT_EQ(quiz.view().Labeletat.text,
              "quiz.enq  /  2 quests. / Quest. no  2 / Délai :  30 Sec.    /  1er Essai.");
    EXPECT_EQ(quiz.attempt(), 1);
    EXPECT_EQ(quiz.view().etcetait.text, "");
    quiz.answer("paris");
    EXPECT_EQ(quiz.view().eterreur.text, "EXACT !");
    EXPECT_EQ(quiz.view().etscore.text, "00,0  /  1");
}

// Answers with fewer letters than the hinted places, an empty one included, must still get through
// four wrong attempts; 1.0 - 1e-12 is a draw at the very top of the range. The end text shows the
// answer as normalise gives it.
TEST(QuizPresenter, HintsOfAnswersTooShortToHaveThosePlaces)
{
    for (const char *answer : {"", "A", " B "}) {
        Quiz quiz({answer});
        quiz.random.script({0.0, 0.5, 1.0 - 1e-12});
        quiz.engine.nextQuestion();
        for (const char *typed : {"x1", "x2", "x3", "x4"})
            quiz.answer(typed);
        EXPECT_EQ(quiz.view().etcetait.text, "C'était : " + normalise(answer));
    }
}

TEST(QuizPresenter, ScoreCountsOneOverTheAttempt)
{
    // The score text uses the separator given to the engine. Three first-try answers earn 1 each
    // and one second-try answer 1/2, so 3.5 over 4 questions reads "03,5  /  4" or "03.5  /  4".
    for (const char *sep : {",", "."}) {
        Quiz quiz({"Un", "Deux", "Trois", "Quatre"}, sep);
        quiz.random.script({0.0, 0.3, 0.6, 0.9});
        for (int k = 0; k < 3; ++k) {
            quiz.engine.nextQuestion();
            quiz.answer(quiz.rightAnswer());
        }
        quiz.engine.nextQuestion();
        quiz.answer("faux");
        quiz.answer(quiz.rightAnswer());
        EXPECT_EQ(quiz.view().etscore.text, std::string("03") + sep + "5  /  4");
    }
}

TEST(QuizPresenter, CountdownExpiryValidatesAsTheLastAttempt)
{
    struct Case {
        bool typeRight;
        const char *result;
        const char *score;
    } const cases[] = {
        {true, "EXACT !", "00,3  /  1"},
        {false, "ERREUR !", "00,0  /  1"},
    };
    // With a 5-second delay, four ticks leave "1 Sec."; the fifth stops the countdown and judges
    // the box as the last attempt. A right "Paris" earns 1/4 = 0.25, shown as "00,3", and an empty
    // box is not refused but counted wrong.
    for (const Case &c : cases) {
        Quiz quiz({"Paris", "Rome"});
        quiz.random.script({0.0, 0.5});
        // editDelay only stores the text; setDelay applies it, here before the question so the
        // countdown starts at 5.
        quiz.engine.editDelay("5");
        quiz.engine.setDelay();
        quiz.engine.nextQuestion();
        quiz.engine.editAnswer(c.typeRight ? "Paris" : "");
        for (int t = 0; t < 4; ++t)
            quiz.engine.tick();
        EXPECT_EQ(quiz.view().etsec.text, "1 Sec.");
        EXPECT_TRUE(quiz.view().minchrono);
        quiz.engine.tick();
        EXPECT_FALSE(quiz.view().minchrono);
        EXPECT_EQ(quiz.view().etsec.text, "0 Sec.");
        EXPECT_EQ(quiz.view().eterreur.text, c.result);
        EXPECT_EQ(quiz.view().etscore.text, c.score);
        if (!c.typeRight) {
            EXPECT_EQ(quiz.view().etcetait.text, "C'était : PARIS")
                << "the empty box is not refused at expiry";
        }
    }
}

// Both questions are answered right at once; the third nextQuestion finds none left and shows the
// end, with the counter at 3, countdown text "0" and focus on Comfin.
TEST(QuizPresenter, TheQuizEndsWhenEveryQuestionIsDrawnAndFound)
{
    Quiz quiz({"Un", "Deux"});
    quiz.random.script({0.0, 0.7});
    for (int k = 0; k < 2; ++k) {
        quiz.engine.nextQuestion();
        quiz.answer(quiz.rightAnswer());
    }
    quiz.engine.nextQuestion();
    const QuizView &v = quiz.view();
    EXPECT_EQ(v.etquestion.text, "FIN du Questionnaire !");
    EXPECT_EQ(v.Labeletat.text, "quiz.enq  /  2 quests. / Quest. no  3 / Délai :  30 Sec.    /  1er Essai.");
    EXPECT_FALSE(v.Comsuite.visible || v.Texreponse.visible || v.eterreur.visible);
    EXPECT_TRUE(v.Comfin.visible);
    EXPECT_EQ(v.picture.message, " Cliquer sur F I N . ");
    EXPECT_EQ(v.etsec.text, "0");
    EXPECT_EQ(quiz.engine.takeFocus(), Focus::Comfin);
}

// A question failed four times is asked once more even when it is the last one; the end comes only
// after that.
TEST(QuizPresenter, FailedLastQuestionIsAskedAgainBeforeTheEnd)
{
    Quiz quiz({"Seul"});
    quiz.engine.nextQuestion();
    for (const char *typed : {"a", "b", "c", "d"})
        quiz.answer(typed);
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.view().etquestion.text, "Question 1 ?");
    EXPECT_TRUE(quiz.view().Texreponse.visible);
    quiz.answer("seul");
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.view().etquestion.text, "FIN du Questionnaire !");
}

// With no questions, the first nextQuestion goes straight to the end and no countdown starts.
TEST(QuizPresenter, EmptyQuestionnaireEndsAtOnce)
{
    Quiz quiz(std::vector<std::string>{});
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.view().etquestion.text, "FIN du Questionnaire !");
    EXPECT_TRUE(quiz.view().etquestion.visible);
    EXPECT_FALSE(quiz.view().minchrono);
}

// After the answer is revealed the box stays visible. A right answer typed there is marked EXACT,
// earns nothing and stops the countdown, and the next question is question 2.
TEST(QuizPresenter, RightAnswerAfterTheAnswerWasShownMovesOn)
{
    Quiz quiz({"Un", "Deux"});
    quiz.random.script({0.0, 0.5, 0.5, 0.5, 0.9});
    quiz.engine.nextQuestion();
    for (const char *typed : {"a", "b", "c", "d"})
        quiz.answer(typed);
    quiz.answer("un"); // Enter in the answer box, still visible
    EXPECT_EQ(quiz.view().eterreur.text, "EXACT !");
    EXPECT_EQ(quiz.view().etscore.text, "00,0  /  1");
    EXPECT_FALSE(quiz.view().minchrono);
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.view().etquestion.text, "Question 2 ?");
}

// With five questions, 0.5 draws question 3 and 0.1 question 1. Draws naming a question already
// asked are skipped, which gives the order 3, 1, 5, 2, 4.
TEST(QuizPresenter, EveryQuestionIsDrawnOnceInRandomOrder)
{
    Quiz quiz({"a1", "a2", "a3", "a4", "a5"});
    // Repeated draws of used numbers must be skipped; a stuck generator must not hang.
    quiz.random.script({0.5, 0.5, 0.5, 0.1, 0.5, 0.1, 0.95, 0.5, 0.3, 0.0});
    std::vector<int> order;
    for (int k = 0; k < 5; ++k) {
        quiz.engine.nextQuestion();
        order.push_back(quiz.shown());
        quiz.answer(quiz.rightAnswer());
    }
    EXPECT_EQ(order, (std::vector<int>{3, 1, 5, 2, 4}));

    // A generator that keeps returning 0.0 must still lead to all three questions, so the choice
    // cannot rest only on fresh draws.
    Quiz stuck({"a1", "a2", "a3"});
    stuck.random.script({0.0});
    std::set<int> seen;
    for (int k = 0; k < 3; ++k) {
        stuck.engine.nextQuestion();
        seen.insert(stuck.shown());
        stuck.answer(stuck.rightAnswer());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// 3 becomes 5 and 120 becomes 90, a decimal comma is read, and text that is not a number or is
// empty falls back to 30. The countdown shows whole seconds, so 12.5 reads "12 Sec.".
TEST(QuizPresenter, DelayIsClampedAndTakesEffectAtTheNextQuestion)
{
    struct Case {
        const char *typed;
        double delay;
        const char *countdown;
    } const cases[] = {
        {"3", 5, "5 Sec."},        {"120", 90, "90 Sec."}, {"45", 45, "45 Sec."},
        {"12,5", 12.5, "12 Sec."}, {"abc", 30, "30 Sec."}, {"", 30, "30 Sec."},
    };
    for (const Case &c : cases) {
        Quiz quiz({"Un"});
        quiz.engine.openDelayFrame();
        EXPECT_TRUE(quiz.view().cadoptions.visible);
        EXPECT_EQ(quiz.engine.takeFocus(), Focus::HScroll1);
        quiz.engine.editDelay(c.typed);
        quiz.engine.setDelay();
        EXPECT_FALSE(quiz.view().cadoptions.visible);
        // Texbar keeps the typed text even when the delay applied differs from it.
        EXPECT_EQ(quiz.view().Texbar.text, c.typed) << "the box keeps what it shows";
        EXPECT_DOUBLE_EQ(quiz.engine.delay(), c.delay) << c.typed;
        quiz.engine.nextQuestion();
        EXPECT_EQ(quiz.view().etsec.text, c.countdown) << c.typed;
    }

    Quiz scrolled({"Un"});
    // Scrolling writes the value into Texbar and moves focus to Comvaloptions.
    scrolled.engine.scrollDelay(35);
    EXPECT_EQ(scrolled.view().Texbar.text, "35");
    EXPECT_EQ(scrolled.engine.takeFocus(), Focus::Comvaloptions);
}

// endQuiz restores the start window, clears the answer box and the session's count and score, and
// reseeds once more, but keeps the 20-second delay set before.
TEST(QuizPresenter, EndResetsTheWindowButKeepsTheDelay)
{
    Quiz quiz({"Un", "Deux"});
    quiz.engine.editDelay("20");
    quiz.engine.setDelay();
    quiz.engine.nextQuestion();
    quiz.answer("faux");
    const int reseeds = quiz.random.reseeds;
    quiz.engine.endQuiz();
    const QuizView &v = quiz.view();
    EXPECT_TRUE(v.Comfichier.visible && v.Comoptions.visible && v.Comaide.visible);
    EXPECT_FALSE(v.Comsuite.visible || v.etquestion.visible || v.Texreponse.visible || v.etcetait.visible ||
                 v.eterreur.visible || v.Comvalrep.visible || v.minchrono);
    EXPECT_EQ(v.Texreponse.text, "");
    EXPECT_EQ(v.picture.message, " Cliquer sur Fichier ");
    EXPECT_EQ(quiz.engine.session().asked(), 0);
    EXPECT_EQ(quiz.engine.session().score(), 0);
    EXPECT_EQ(quiz.engine.delay(), 20);
    EXPECT_EQ(quiz.random.reseeds, reseeds + 1);
    EXPECT_EQ(quiz.engine.takeFocus(), Focus::Comfichier);
}

TEST(QuizPresenter, FramesAndFileChoice)
{
    ScriptedRandom random;
    QuizPresenter engine(random);
    engine.start();

    // The help frame hides Picture1 while it is open; closeHelp shows it again.
    engine.openHelp("Texte d'aide");
    EXPECT_TRUE(engine.view().cadaide.visible);
    EXPECT_FALSE(engine.view().Picture1.visible);
    EXPECT_EQ(engine.view().Texaide.text, "Texte d'aide");
    EXPECT_EQ(engine.takeFocus(), Focus::Texaide);
    engine.closeHelp();
    EXPECT_FALSE(engine.view().cadaide.visible);
    EXPECT_TRUE(engine.view().Picture1.visible);

    // An empty folder: nothing to load, and the window says so.
    engine.openFileFrame("/nowhere", {});
    EXPECT_EQ(engine.view().Fichier1Index, -1);
    EXPECT_EQ(engine.confirmFile(), std::nullopt);
    EXPECT_FALSE(engine.view().cadfichier.visible);
    EXPECT_EQ(engine.view().picture.message, " Aucun questionnaire (*.enq) à choisir ");
    EXPECT_FALSE(engine.session().loaded());

    // A file that cannot be read: a message, the frame stays, nothing changes.
    engine.openFileFrame("/nowhere", {"a.enq", "b.enq"});
    EXPECT_EQ(engine.view().Fichier1Index, 0);
    // selectFile(1) picks b.enq joined to the folder; confirming a file that cannot be read
    // returns a message naming it in « » and keeps the frame open.
    engine.selectFile(1);
    EXPECT_EQ(engine.selectedFile(), std::filesystem::path("/nowhere/b.enq"));
    const auto message = engine.confirmFile();
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("« b.enq »"), std::string::npos);
    EXPECT_NE(message->find("fichier introuvable"), std::string::npos);
    EXPECT_TRUE(engine.view().cadfichier.visible);
    EXPECT_FALSE(engine.session().loaded());
}

TEST(QuizPresenter, NextQuestionClosesTheFrames)
{
    Quiz quiz({"Un", "Deux"});
    quiz.engine.openFileFrame("/data", {"quiz.enq"});
    quiz.engine.openDelayFrame();
    quiz.engine.openHelp("Aide");
    ASSERT_TRUE(quiz.view().cadfichier.visible && quiz.view().cadoptions.visible &&
                quiz.view().cadaide.visible);
    // nextQuestion hides all three frames and shows the picture and the question widgets.
    quiz.engine.nextQuestion();
    const QuizView &v = quiz.view();
    EXPECT_FALSE(v.cadfichier.visible || v.cadoptions.visible || v.cadaide.visible);
    EXPECT_TRUE(v.Picture1.visible && v.etquestion.visible && v.Texreponse.visible);
}

// Question 4 is failed and so due to be asked again; loading a new file during its countdown must
// drop that too, shown by the 0.5 draw afterwards giving the new file's only question.
TEST(QuizPresenter, LoadingAQuestionnaireStartsANewSession)
{
    Quiz quiz({"a1", "a2", "a3", "a4", "a5"});
    quiz.random.script({0.9, 0.7}); // question 5, then question 4
    quiz.engine.nextQuestion();
    quiz.answer(quiz.rightAnswer());
    quiz.engine.nextQuestion();
    for (const char *typed : {"w", "x", "y", "z"})
        quiz.answer(typed); // question 4's answer is shown: it would be asked again
    ASSERT_EQ(quiz.shown(), 4);
    ASSERT_EQ(quiz.view().etcetait.text, "C'était : A4");

    // Loaded twice while the countdown of a question runs: each time nothing
    // of the session before is left.
    for (const char *answer : {"Seul", "Unique"}) {
        // Loading a second time, from a session already reset, checks that each load resets
        // everything on its own.
        quiz.engine.openFileFrame("/data", {"court.enq", "quiz.enq"});
        quiz.engine.loadQuestionnaire(makeQuestionnaire({answer}), "/data/court.enq");
        const QuizView &v = quiz.view();
        EXPECT_EQ(quiz.engine.session().asked(), 0);
        EXPECT_EQ(quiz.engine.session().score(), 0);
        EXPECT_EQ(v.etscore.text, "0");
        EXPECT_EQ(v.Labeletat.text, "court.enq");
        EXPECT_FALSE(v.minchrono || v.etquestion.visible || v.Texreponse.visible || v.etcetait.visible ||
                     v.eterreur.visible || v.Comvalrep.visible);
        EXPECT_TRUE(v.Comsuite.visible && v.Comfichier.visible && v.Comoptions.visible && v.Comaide.visible);
    }

    quiz.random.script({0.5});
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.shown(), 1);
    EXPECT_EQ(quiz.view().etquestion.text, "Question 1 ?");
    EXPECT_EQ(quiz.view().Labeletat.text,
              "court.enq  /  1 quests. / Quest. no  1 / Délai :  30 Sec.    /  1er Essai.");
    quiz.answer("unique");
    // One first-try answer over one question reads "01,0  /  1".
    EXPECT_EQ(quiz.view().etscore.text, "01,0  /  1");
    quiz.engine.nextQuestion();
    EXPECT_EQ(quiz.view().etquestion.text, "FIN du Questionnaire !");
}

// An answer starting with "[choix]" lists options split by "|", shown as buttons in place of the
// box. Each wrong choice is struck and disabled; the fourth reveals "Monet", the option listed
// first, as written and not in capitals, and disables every button.
TEST(QuizPresenter, ChoicesTakeThePlaceOfTheAnswerBoxWithoutLetterHints)
{
    Quiz quiz({"[choix] Monet | Manet | Degas | Renoir | Cézanne"});
    quiz.engine.nextQuestion();
    const QuizView &v = quiz.view();
    EXPECT_TRUE(v.choicesVisible);
    EXPECT_FALSE(v.Texreponse.visible || v.Comvalrep.visible);
    ASSERT_EQ(v.choices.size(), 5u);
    EXPECT_EQ(quiz.engine.takeFocus(), Focus::Choice);
    // Finds a button by its text, -1 if absent, so the test assumes nothing about the order of the
    // buttons.
    auto place = [&](const std::string &text) {
        for (std::size_t i = 0; i < v.choices.size(); ++i)
            if (v.choices[i].text == text) return static_cast<int>(i);
        return -1;
    };
    for (const char *wrong : {"Manet", "Degas", "Renoir"}) {
        quiz.engine.choose(place(wrong));
        EXPECT_EQ(v.eterreur.text, "ERREUR !");
        EXPECT_FALSE(v.etcetait.visible) << "no letters to hint";
        EXPECT_TRUE(v.choices[static_cast<std::size_t>(place(wrong))].struck);
        EXPECT_FALSE(v.choices[static_cast<std::size_t>(place(wrong))].enabled);
        EXPECT_TRUE(v.choices[static_cast<std::size_t>(place("Monet"))].enabled);
        EXPECT_FALSE(v.Comsuite.visible || v.Comvalrep.visible);
    }
    EXPECT_EQ(v.Labeletat.text,
              "quiz.enq  /  1 quests. / Quest. no  1 / Délai :  30 Sec.    /   4eme Essai.");
    quiz.engine.choose(place("Cézanne"));
    EXPECT_EQ(v.etcetait.text, "C'était : Monet");
    EXPECT_TRUE(v.etcetait.visible && v.Comsuite.visible);
    for (const ChoiceButton &choice : v.choices)
        EXPECT_FALSE(choice.enabled) << choice.text;
    EXPECT_EQ(v.etscore.text, "00,0  /  1");
}

// Question 1 right on the second try and question 2 on the first give 1/2 + 1 = 1.5. The finished
// game is handed over only when the end screen is reached, and only once.
TEST(QuizPresenter, TheEndHandsTheGameOverOnceWithItsBestScoreUnderTheEndText)
{
    Quiz quiz({"Un", "Deux"});
    quiz.random.script({0.0, 0.9});
    for (int k = 0; k < 2; ++k) {
        quiz.engine.nextQuestion();
        if (k == 0) quiz.answer("faux");
        quiz.answer(quiz.rightAnswer());
        EXPECT_EQ(quiz.engine.takeFinishedGame(), std::nullopt);
    }
    quiz.engine.nextQuestion();
    const auto game = quiz.engine.takeFinishedGame();
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->questionnaire, "quiz.enq");
    EXPECT_DOUBLE_EQ(game->score, 1.5);
    EXPECT_EQ(game->questions, 2);
    EXPECT_EQ(quiz.engine.takeFinishedGame(), std::nullopt) << "handed over once";

    // showBestScore appends its text on a new line under the end message; scoreNotKept puts the
    // reason in the status line.
    quiz.engine.showBestScore("Meilleur score : 2,0 / 2, le 12/12/2026");
    EXPECT_EQ(quiz.view().picture.message, " Cliquer sur F I N . \n Meilleur score : 2,0 / 2, le 12/12/2026");
    quiz.engine.scoreNotKept("disque plein");
    EXPECT_EQ(quiz.view().Labeletat.text, "Le score n'a pas pu être enregistré : disque plein");

    // A questionnaire left before its end keeps no score.
    Quiz left({"Un"});
    // endQuiz before the end screen leaves no finished game to hand over.
    left.engine.nextQuestion();
    left.answer("un");
    left.engine.endQuiz();
    EXPECT_EQ(left.engine.takeFinishedGame(), std::nullopt);
}
