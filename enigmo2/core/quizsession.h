// The quiz session: draws the questions in random order, checks typed
// answers and chosen choices, gives four attempts with letter hints and a
// countdown, asks a failed question again, and keeps the score. Each step
// returns what happened (an Outcome); how a window shows it is none of the
// session's business. It owns no timer and no randomness: it is ticked
// every 900 ms while its countdown runs, and chance comes from the injected
// RandomSource.
#pragma once

#include "core/questionnaire.h"
#include "core/random.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace enigmo {

// One question of a questionnaire, as a value.
struct Question {
    enum class Kind { Typed, Choice };
    Kind kind = Kind::Typed;
    std::string picture; // the picture line as written; empty: no picture
    std::string text;
    // Typed: the answer line as written. Choice: the right choice as written.
    std::string answer;
    std::vector<std::string> choices; // Choice: every choice as written, the right one first
};

// Question k (from 1) of a questionnaire.
Question questionOf(const Questionnaire &questionnaire, int k);

// What a step did.
struct Outcome {
    enum class Kind {
        None,        // nothing happened (a tick with no countdown, a choice when none is open...)
        Reset,       // the session is back to no questionnaire in play
        Loaded,      // a questionnaire is ready to be played
        Asked,       // a question is asked; its countdown starts
        Refused,     // the same answer as before (or an empty one): no attempt used
        Right,       // the answer is right
        Wrong,       // the answer is wrong and attempts are left
        AnswerShown, // the last attempt failed: the right answer is shown
        Ticked,      // the countdown went down one second
        Finished,    // every question was drawn and found: the questionnaire is played to its end
    };
    Kind kind = Kind::None;
    bool expired = false; // the countdown ran out; the kind is that of the validation it made
    int shownNumber = 0;  // the question number the status line shows after this step
    int attempt = 1;      // the attempt the player is at after this step, from 1
    int seconds = 0;      // seconds left on the countdown
    float points = 0;     // earned by this validation
    double score = 0;     // the total
    int asked = 0;        // questions drawn so far
    std::string hint;     // Wrong, typed answer: the letters shown, a blank after each ("P - - - S ")
    std::string answer;   // AnswerShown: typed, the answer normalised; choice, the right one as written
    int struck = -1;      // Wrong, choice: its place in the order shown, from 0
};

class QuizSession {
  public:
    explicit QuizSession(RandomSource &random);

    // Start-up: the attempts allowed and the delay get their first values.
    void initvaleurs();
    // A new game on the questionnaire in play: score, question number and
    // attempt reset, the generator reseeded.
    Outcome initpartie();
    // Starts a new session on the questionnaire (nothing of the previous
    // one is kept: question number, drawn set, attempt, score), then the
    // loading steps.
    Outcome loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path nomfich);
    // "Suite...": the next question (Asked), or the end (Finished). Without
    // any question left and the last one found, nothing more is asked.
    Outcome nextQuestion();
    // A typed answer; on a multiple-choice question, nothing.
    Outcome validereponse(const std::string &typed);
    // A choice, by its place in the order shown (from 0); on a typed
    // question, on a choice struck out, or once the question is found or
    // its answer shown, nothing.
    Outcome choose(int shownPlace);
    // Every 900 ms while the countdown runs. At expiry the typed answer
    // (for a typed question) is validated as the last attempt; a
    // multiple-choice question with no choice made counts a wrong attempt.
    Outcome tick(const std::string &typed);
    // "Fin": the countdown stops and a new game starts (initpartie).
    Outcome endQuiz();
    // The delay in seconds, kept within 5 ... 90; it takes effect at the next question.
    void setDelay(double seconds);

    double delay() const { return tempsinit; }
    bool countdownRuns() const { return minchrono; }
    bool loaded() const { return ouifichierchoisi; }
    const Questionnaire &questionnaire() const { return m_questionnaire; }
    const std::filesystem::path &file() const { return nomfich; }
    // The question on screen (the last asked).
    const Question &current() const { return m_current; }
    // The choices of the question on screen in the order shown: indexes into current().choices.
    const std::vector<int> &choiceOrder() const { return m_order; }
    // The choices struck out, by place shown.
    const std::vector<bool> &struck() const { return m_struck; }
    double score() const { return note; }
    int asked() const { return q - 1; }

  private:
    void posequestion();
    void tirequestion();
    void preparereponse();
    void drawChoiceOrder();
    Outcome validate(bool right, int struckPlace);
    Outcome reponsejuste();
    Outcome reponsefausse(int struckPlace);
    Outcome outcome(Outcome::Kind kind, int shownNumber) const;
    bool open() const; // a question is asked, neither found nor its answer shown

    RandomSource &m_random;
    Questionnaire m_questionnaire; // commentaire, QuestionStore, nq, nombredonnees
    std::filesystem::path nomfich;
    Question m_current;
    std::vector<int> m_order;
    std::vector<bool> m_struck;
    bool m_asking = false;      // a question is on screen
    bool m_found = false;       // ... and was answered right
    bool m_answerShown = false; // ... or its answer was shown after the last attempt
    int q = 1;
    std::int16_t alea = 0;
    std::string qav;
    bool ouipareil = false;
    bool ouitrouve = true;
    int e = 1;
    int nombressais = 4;
    double tempsinit = 30;
    std::int16_t seco = 0;
    bool minchrono = false;
    std::string bon;
    std::string rep;
    std::string reponsedavant;
    std::string motindic;
    std::string motindic2;
    double note = 0;
    float note2 = 0;
    bool ouifichierchoisi = false;
};

} // namespace enigmo
