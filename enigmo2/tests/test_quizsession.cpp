// The quiz session's rules, step by step, by the outcomes they return.
#include "core/quizsession.h"
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enigmo;
using Kind = Outcome::Kind;

namespace {

// One group of three lines per answer; no pictures.
Questionnaire makeQuestionnaire(const std::vector<std::string> &answers)
{
    // Each answer gives three consecutive strings: an empty picture line, a question text numbered
    // from 1, and the answer. For answers {"Paris", "Rome"} the store holds "", "Question 1 ?",
    // "Paris", "", "Question 2 ?", "Rome"; several tests compare current().text with these
    // numbered texts.
    Questionnaire q;
    q.commentaire = "Essai";
    for (std::size_t k = 0; k < answers.size(); ++k) {
        q.QuestionStore.push_back("");
        q.QuestionStore.push_back("Question " + std::to_string(k + 1) + " ?");
        q.QuestionStore.push_back(answers[k]);
    }
    // Both counts take the number of answers, so an empty vector gives a questionnaire of zero
    // questions, which the session finishes as soon as a question is asked for.
    q.nq = q.nombredonnees = static_cast<int>(answers.size());
    return q;
}

// The random source is declared before the session because members are built in declaration order
// and the session is built from it. Swapping the two fields would hand the session a source not
// yet constructed.
struct Game {
    // chance is given to the scripted source as the draws the session will get; the default single
    // 0.0 suits a questionnaire of one question.
    explicit Game(const std::vector<std::string> &answers, std::vector<double> chance = {0.0})
        : random(std::move(chance)), session(random)
    {
        session.initvaleurs();
        session.initpartie();
        // After these three calls every test starts with a questionnaire loaded and no question on
        // screen.
        session.loadQuestionnaire(makeQuestionnaire(answers), "/data/quiz.enq");
    }
    ScriptedRandom random;
    QuizSession session;
};

} // namespace

// Points by the attempt the right answer comes at, and the hints shown before it.
TEST(QuizSession, TypedAnswersEarnOneOverTheAttemptWithLetterHints)
{
    // wrongFirst wrong answers come before the right one, so the points are 1 / (wrongFirst + 1).
    // hints holds one expected hint per wrong answer, each showing one more letter of the answer
    // than the one before.
    struct Case {
        int wrongFirst;
        float points;
        std::vector<std::string> hints;
    } const cases[] = {
        {0, 1.0f, {}},
        {1, 0.5f, {"P - - - - "}},
        {2, 1.0f / 3, {"P - - - - ", "P - - - S "}},
        {3, 0.25f, {"P - - - - ", "P - - - S ", "P - - I S "}},
    };
    // Each case plays a fresh Game, so no attempts or score carry over from the previous case.
    for (const Case &c : cases) {
        Game game({"Paris"}, {0.0, 0.5});
        ASSERT_EQ(game.session.nextQuestion().kind, Kind::Asked);
        for (int i = 0; i < c.wrongFirst; ++i) {
            // The wrong texts differ ("faux0", "faux1", ...) because typing the same text again is
            // refused without using an attempt.
            const Outcome wrong = game.session.validereponse("faux" + std::to_string(i));
            EXPECT_EQ(wrong.kind, Kind::Wrong);
            EXPECT_EQ(wrong.hint, c.hints[static_cast<std::size_t>(i)]) << "attempt " << i + 1;
            // attempt gives the number of the attempt to come, so after the first wrong answer it
            // is 2.
            EXPECT_EQ(wrong.attempt, i + 2);
            EXPECT_EQ(wrong.points, 0);
        }
        // Blanks and lower case do not matter: " paris " matches "Paris" at any attempt.
        const Outcome right = game.session.validereponse(" paris ");
        EXPECT_EQ(right.kind, Kind::Right) << c.wrongFirst;
        // With two wrong answers first, the right one comes at attempt 3 and earns 1/3.
        EXPECT_FLOAT_EQ(right.points, c.points) << c.wrongFirst;
        // The score equals the points because this is the game's only question answered.
        EXPECT_DOUBLE_EQ(right.score, c.points);
        EXPECT_EQ(right.asked, 1);
        // A right answer stops the countdown, unlike a wrong one or a shown answer.
        EXPECT_FALSE(game.session.countdownRuns());
        EXPECT_EQ(game.session.validereponse("PARIS").kind, Kind::None)
            << "a question found earns nothing more";
    }
}

TEST(QuizSession, TheFourthWrongAttemptShowsTheAnswerAndTheQuestionComesBackForNothing)
{
    // With these draws the first question asked is question 1, and it is asked again after its
    // answer is shown.
    Game game({"Mont Blanc", "Rome"}, {0.0, 0.5});
    game.session.nextQuestion();
    for (const char *typed : {"a", "b", "c"})
        EXPECT_EQ(game.session.validereponse(typed).kind, Kind::Wrong);
    const Outcome shown = game.session.validereponse("d");
    EXPECT_EQ(shown.kind, Kind::AnswerShown);
    // A shown typed answer comes in its normalised form, upper case without blanks; for choice
    // questions it comes as written in the file.
    EXPECT_EQ(shown.answer, "MONTBLANC");
    // Four wrong attempts were used, so the attempt to come would be the fifth.
    EXPECT_EQ(shown.attempt, 5);
    EXPECT_TRUE(game.session.countdownRuns()) << "a wrong answer does not stop the countdown";

    const Outcome again = game.session.nextQuestion();
    EXPECT_EQ(again.kind, Kind::Asked);
    // Asking again counts as a new question shown: shownNumber goes from 1 to 2 while the text
    // stays that of question 1.
    EXPECT_EQ(again.shownNumber, 2) << "the question asked again is counted one higher";
    EXPECT_EQ(game.session.current().text, "Question 1 ?");
    const Outcome right = game.session.validereponse("mont blanc");
    EXPECT_EQ(right.kind, Kind::Right);
    // Finding a question whose answer was shown earns 0 points and leaves the score at 0.
    EXPECT_EQ(right.points, 0);
    EXPECT_EQ(right.score, 0);
}

TEST(QuizSession, RefusedAnswersUseNoAttempt)
{
    Game game({"Paris"});
    game.session.nextQuestion();
    // An empty box is refused and uses no attempt: the next wrong answer still reports attempt 2.
    EXPECT_EQ(game.session.validereponse("").kind, Kind::Refused) << "an empty box";
    EXPECT_EQ(game.session.validereponse("Lyon").attempt, 2);
    // Retyping the text of the last wrong attempt is refused, and the attempt count stays at 2.
    const Outcome same = game.session.validereponse("Lyon");
    EXPECT_EQ(same.kind, Kind::Refused);
    EXPECT_EQ(same.attempt, 2);
    // "lyon" normalises like "Lyon" but is still taken as a new attempt, because refusal compares
    // the raw texts.
    EXPECT_EQ(game.session.validereponse("lyon").attempt, 3) << "the raw texts differ";
}

// The countdown's last second validates what is typed as the last attempt.
TEST(QuizSession, ExpiryValidatesAsTheLastAttempt)
{
    // typed is what the box holds at each tick. The expiry counts as the fourth and last attempt:
    // a right text earns 1/4, and a blank or wrong one shows the answer.
    struct Case {
        const char *typed;
        Kind kind;
        float points;
    } const cases[] = {
        {"paris", Kind::Right, 0.25f},
        {"", Kind::AnswerShown, 0.0f},
        {"lyon", Kind::AnswerShown, 0.0f},
    };
    for (const Case &c : cases) {
        Game game({"Paris"});
        // With a delay of 5 seconds, the first four ticks report 4, 3, 2 and 1 seconds left, and
        // the fifth reports 0 with expired set.
        game.session.setDelay(5);
        game.session.nextQuestion();
        for (int t = 4; t >= 1; --t) {
            const Outcome tick = game.session.tick(c.typed);
            EXPECT_EQ(tick.kind, Kind::Ticked);
            EXPECT_EQ(tick.seconds, t);
        }
        const Outcome expiry = game.session.tick(c.typed);
        EXPECT_TRUE(expiry.expired);
        EXPECT_EQ(expiry.kind, c.kind) << '"' << c.typed << '"';
        EXPECT_FLOAT_EQ(expiry.points, c.points);
        EXPECT_EQ(expiry.seconds, 0);
        EXPECT_FALSE(game.session.countdownRuns());
        // Once the countdown has stopped, tick returns None and does nothing more.
        EXPECT_EQ(game.session.tick(c.typed).kind, Kind::None) << "no tick after the countdown stopped";
    }
}

TEST(QuizSession, DelayIsKeptWithinFiveAndNinetySeconds)
{
    struct Case {
        double asked, kept;
        int seconds;
    } const cases[] = {{3, 5, 5}, {120, 90, 90}, {12.5, 12.5, 12}, {13.5, 13.5, 14}};
    for (const Case &c : cases) {
        Game game({"Un"});
        game.session.setDelay(c.asked);
        EXPECT_DOUBLE_EQ(game.session.delay(), c.kept);
        EXPECT_EQ(game.session.nextQuestion().seconds, c.seconds) << c.asked;
    }
}

TEST(QuizSession, TheQuestionnaireEndsOnceEveryQuestionIsFound)
{
    // These draws take the questions in file order, which the check on asked bears out.
    Game game({"Un", "Deux", "Trois"}, {0.0, 0.5, 0.9});
    std::vector<std::string> asked;
    for (int k = 0; k < 3; ++k) {
        const Outcome o = game.session.nextQuestion();
        ASSERT_EQ(o.kind, Kind::Asked);
        EXPECT_EQ(o.shownNumber, k + 1);
        asked.push_back(game.session.current().text);
        // Typing the stored answer is always right, whatever its case or blanks.
        game.session.validereponse(game.session.current().answer);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Question 1 ?", "Question 2 ?", "Question 3 ?"}));
    const Outcome end = game.session.nextQuestion();
    EXPECT_EQ(end.kind, Kind::Finished);
    EXPECT_DOUBLE_EQ(end.score, 3);
    EXPECT_EQ(end.asked, 3);
    // The end reports shownNumber one past the last question asked, here 4.
    EXPECT_EQ(end.shownNumber, 4);

    // A questionnaire without questions finishes at once and starts no countdown.
    Game empty(std::vector<std::string>{});
    EXPECT_EQ(empty.session.nextQuestion().kind, Kind::Finished);
    EXPECT_FALSE(empty.session.countdownRuns());
}

TEST(QuizSession, LoadingOrEndingStartsAfresh)
{
    // The single draw 0.9 picks question 2 here, since typing "a2" earns the point.
    Game game({"a1", "a2"}, {0.9});
    game.session.nextQuestion();
    game.session.validereponse("a2");
    ASSERT_DOUBLE_EQ(game.session.score(), 1);
    const int reseeds = game.random.reseeds;
    // endQuiz brings the score and the count asked back to 0 and reseeds the random source exactly
    // once.
    const Outcome reset = game.session.endQuiz();
    EXPECT_EQ(reset.kind, Kind::Reset);
    EXPECT_EQ(reset.score, 0);
    EXPECT_EQ(reset.asked, 0);
    EXPECT_EQ(game.random.reseeds, reseeds + 1);

    game.session.nextQuestion();
    game.session.validereponse("x");
    // Loading in the middle of a question drops it: attempt goes back to 1, the count asked to 0,
    // and the countdown stops.
    const Outcome loaded = game.session.loadQuestionnaire(makeQuestionnaire({"Seul"}), "/data/court.enq");
    EXPECT_EQ(loaded.kind, Kind::Loaded);
    EXPECT_EQ(loaded.attempt, 1);
    EXPECT_EQ(loaded.asked, 0);
    EXPECT_FALSE(game.session.countdownRuns());
    // After a load nothing can be answered until nextQuestion puts a question on screen.
    EXPECT_EQ(game.session.validereponse("seul").kind, Kind::None) << "no question is on screen";
    game.session.nextQuestion();
    EXPECT_EQ(game.session.current().text, "Question 1 ?");
    EXPECT_EQ(game.session.validereponse("seul").kind, Kind::Right);
    EXPECT_EQ(game.session.nextQuestion().kind, Kind::Finished);
}

namespace {

// The place shown of a choice, given its place in the file (0: the right one).
int placeOf(const QuizSession &session, int choice)
{
    // choiceOrder holds, for each shown place, the choice's index in the file. The search is
    // linear and gives -1 when the choice is not there.
    const std::vector<int> &order = session.choiceOrder();
    for (std::size_t place = 0; place < order.size(); ++place)
        if (order[place] == choice) return static_cast<int>(place);
    return -1;
}

} // namespace

// Wrong choices are struck out and count as attempts, with the points of typed answers.
TEST(QuizSession, ChoicesEarnOneOverTheAttemptAndStrikeWrongOnes)
{
    // wrongFirst wrong choices are struck before the right one is chosen. Points follow the
    // attempt as for typed answers, and a fourth wrong choice shows the answer for 0 points.
    struct Case {
        int wrongFirst;
        Kind last;
        float points;
    } const cases[] = {
        {0, Kind::Right, 1.0f},  {1, Kind::Right, 0.5f},       {2, Kind::Right, 1.0f / 3},
        {3, Kind::Right, 0.25f}, {4, Kind::AnswerShown, 0.0f},
    };
    for (const Case &c : cases) {
        // The choices follow the "[choix]" mark separated by "|", and the first, "Monet", is the
        // right one.
        Game game({"[choix] Monet | Manet | Degas | Renoir | Cézanne | Sisley"}, {0.0, 0.7, 0.3, 0.9});
        ASSERT_EQ(game.session.nextQuestion().kind, Kind::Asked);
        const Question &question = game.session.current();
        ASSERT_EQ(question.kind, Question::Kind::Choice);
        EXPECT_EQ(question.answer, "Monet");
        ASSERT_EQ(game.session.choiceOrder().size(), 6u);
        // Typed answers do nothing for a choice question, even its right answer.
        EXPECT_EQ(game.session.validereponse("Monet").kind, Kind::None) << "nothing is typed for a choice";
        Outcome o;
        for (int i = 0; i < c.wrongFirst; ++i) {
            // Choice i + 1 in the file is the (i + 1)th wrong one, found at whatever place the
            // shuffle gave it.
            const int place = placeOf(game.session, i + 1);
            o = game.session.choose(place);
            EXPECT_EQ(o.struck, place);
            EXPECT_TRUE(game.session.struck()[static_cast<std::size_t>(place)]);
            EXPECT_EQ(o.hint, "") << "no letter hints for a choice";
            // Choosing a struck choice again returns None and uses no attempt.
            EXPECT_EQ(game.session.choose(place).kind, Kind::None) << "a choice struck out is spent";
        }
        // With four wrong choices the last choose already returned AnswerShown, so the right
        // choice is not chosen.
        if (c.wrongFirst < 4) o = game.session.choose(placeOf(game.session, 0));
        EXPECT_EQ(o.kind, c.last) << c.wrongFirst;
        EXPECT_FLOAT_EQ(o.points, c.points) << c.wrongFirst;
        if (c.last == Kind::AnswerShown) {
            EXPECT_EQ(o.answer, "Monet") << "the right choice as written";
            EXPECT_EQ(game.session.choose(placeOf(game.session, 0)).kind, Kind::None)
                << "once the answer is shown nothing is chosen";
        }
    }
}

TEST(QuizSession, ChoicesComeInANewOrderEachTimeTheQuestionIsAsked)
{
    // The first draw picks the question, then one number per choice but the first.
    Game game({"[choix] A | B | C"}, {0.0, 0.0, 0.0, 0.9, 0.9});
    game.session.nextQuestion();
    // The second and third draws give this first order.
    EXPECT_EQ(game.session.choiceOrder(), (std::vector<int>{1, 2, 0}));
    game.session.setDelay(5);
    // Ticking stops at 30 so the loop ends even if the countdown never stops.
    for (int t = 0; t < 30 && game.session.countdownRuns(); ++t)
        game.session.tick("");
    ASSERT_FALSE(game.session.countdownRuns());
    game.session.nextQuestion(); // asked again: no draw of the question, a new order
    EXPECT_EQ(game.session.current().text, "Question 1 ?");
    // The fourth and fifth draws give the new order.
    EXPECT_EQ(game.session.choiceOrder(), (std::vector<int>{0, 1, 2}));
    // Asking again also clears the struck marks.
    EXPECT_EQ(game.session.struck(), (std::vector<bool>{false, false, false}));
    const Outcome found = game.session.choose(placeOf(game.session, 0));
    EXPECT_EQ(found.kind, Kind::Right) << "a question asked again is answered as before";
    EXPECT_EQ(found.points, 0) << "... for nothing";
}

TEST(QuizSession, ExpiryWithoutAChoiceShowsTheAnswer)
{
    // The answer is shown at expiry whether or not a wrong choice was struck first, and it earns 0
    // points.
    for (const bool wrongFirst : {false, true}) {
        Game game({"[choix] Vrai | Faux"});
        game.session.setDelay(5);
        game.session.nextQuestion();
        if (wrongFirst) {
            EXPECT_EQ(game.session.choose(placeOf(game.session, 1)).kind, Kind::Wrong);
        }
        Outcome o;
        for (int t = 0; t < 5; ++t)
            o = game.session.tick("");
        EXPECT_TRUE(o.expired);
        EXPECT_EQ(o.kind, Kind::AnswerShown) << wrongFirst;
        EXPECT_EQ(o.answer, "Vrai");
        EXPECT_EQ(o.points, 0);
        EXPECT_EQ(o.seconds, 0);
        // After the answer is shown, even the right choice returns None.
        EXPECT_EQ(game.session.choose(placeOf(game.session, 0)).kind, Kind::None);
    }
}

// The score a questionnaire played to its end is kept with.
TEST(QuizSession, AGamePlayedToItsEndGivesItsScore)
{
    // wrongBefore gives the wrong answers or choices per question before the right one. 4 shows
    // the answer, and the question, asked again, is then found for nothing. "second and fourth"
    // scores 1/2 + 1/4 + 1 = 1.75; "one shown" scores 0 + 1 + 1/3.
    struct Case {
        const char *name;
        std::vector<int> wrongBefore; // per question in the order drawn; 4: never found at first
        double score;
    } const cases[] = {
        {"all first time", {0, 0, 0}, 3.0},
        {"second and fourth", {1, 3, 0}, 1.75},
        {"one shown", {4, 0, 2}, 1 + 1.0 / 3},
    };
    for (const Case &c : cases) {
        Game game({"Paris", "[choix] Rome | Milan | Turin | Naples | Venise", "Berlin"}, {0.0, 0.5, 0.9});
        for (const int wrong : c.wrongBefore) {
            ASSERT_EQ(game.session.nextQuestion().kind, Kind::Asked) << c.name;
            const bool choice = game.session.current().kind == Question::Kind::Choice;
            for (int i = 0; i < wrong; ++i) {
                if (choice)
                    game.session.choose(placeOf(game.session, i + 1));
                else
                    game.session.validereponse("faux" + std::to_string(i));
            }
            // Four wrong attempts showed the answer, so the same question must come back before it
            // can be answered.
            if (wrong == 4) {
                ASSERT_EQ(game.session.nextQuestion().kind, Kind::Asked) << "asked again";
            }
            // The question's kind is read again because nextQuestion may have been called since it
            // was last read.
            if (game.session.current().kind == Question::Kind::Choice)
                game.session.choose(placeOf(game.session, 0));
            else
                game.session.validereponse(game.session.current().answer);
        }
        const Outcome end = game.session.nextQuestion();
        EXPECT_EQ(end.kind, Kind::Finished) << c.name;
        EXPECT_NEAR(end.score, c.score, 1e-6) << c.name;
        // A question asked twice still counts once in asked.
        EXPECT_EQ(end.asked, 3) << c.name;
    }
}
