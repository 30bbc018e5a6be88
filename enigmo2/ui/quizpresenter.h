// The quiz window's presenter: it runs the window's events through the quiz
// session and maps each outcome onto the window's designed controls and
// texts (QuizView), the file, delay and help frames included. It owns no
// widget and no timer: the window copies the view onto its widgets after
// every event and ticks the presenter every 900 ms while view().minchrono
// is set.
#pragma once

#include "core/quizsession.h"
#include "core/random.h"
#include "ui/quizview.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace enigmo {

// The control to give the keyboard focus to.
enum class Focus {
    Comfichier,
    Fichier1,
    Comsuite,
    Comfin,
    Texreponse,
    HScroll1,
    Comvaloptions,
    Texaide,
    Choice
};

// A questionnaire played to its end, to be kept among the scores.
struct FinishedGame {
    std::string questionnaire; // the file's name, without its folder
    double score = 0;
    int questions = 0;

    bool operator==(const FinishedGame &) const = default;
};

class QuizPresenter {
  public:
    // decimalSeparator: the user's, for the score ("03,5" in French).
    QuizPresenter(RandomSource &random, std::string decimalSeparator = ",");

    const QuizSession &session() const { return m_session; }
    const QuizView &view() const { return m_view; }
    // The control to give the keyboard focus to after the last operation, once.
    std::optional<Focus> takeFocus();
    // The game just played to its end, once.
    std::optional<FinishedGame> takeFinishedGame();
    double delay() const { return m_session.delay(); }
    const std::string &decimalSeparator() const { return m_decimalSeparator; }
    const std::filesystem::path &selectedFile() const { return nomfich; }

    // Window events.
    void start();             // window load
    void backgroundClicked(); // click on the window outside every control
    void openFileFrame(const std::filesystem::path &folder, std::vector<std::string> names); // "Fichier..."
    void selectFile(int index); // a click or a move in the file list
    // "Ok", a double click or Enter in the file list. Returns a French
    // message when nothing could be loaded; the file frame then stays open
    // and the previous questionnaire stays as it was.
    std::optional<std::string> confirmFile();
    void openDelayFrame();       // "Délai ..."
    void scrollDelay(int value); // the delay scroll bar moved
    void editDelay(std::string text);
    void setDelay();                     // "O.K." of the delay frame
    void openHelp(std::string helpText); // "Aide...", with the text afficheaide gave
    void closeHelp();                    // "Vu"
    void nextQuestion();                 // "Suite..."; closes the file, delay and help frames
    void editAnswer(std::string text);
    void validereponse();   // "Valide", Enter in the answer box
    void choose(int place); // a choice button, or its key 1 to 6, by its place shown (from 0)
    void tick();            // every 900 ms while the countdown runs
    void endQuiz();         // "Fin"
    // At the end of a questionnaire: the best score kept for it, printed under the end text.
    void showBestScore(const std::string &text);
    // The score could not be kept: said in the status line.
    void scoreNotKept(const std::string &reason);

    // Starts a new session on the questionnaire, then the loading steps.
    void loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path nomfich);
    void affichemessage(const std::string &chaine);

  private:
    void initpartie(const Outcome &reset);
    void present(const Outcome &outcome);
    void showQuestion(const Outcome &outcome);
    void showChoices(bool open);
    std::string selectedFileName() const;
    std::string statusStart(int number, const char *end) const;
    std::string scoreText(const Outcome &outcome) const;
    void startCountdown();
    void focus(Focus control) { m_focus = control; }

    QuizSession m_session;
    std::string m_decimalSeparator;
    QuizView m_view;
    std::optional<Focus> m_focus;
    std::optional<FinishedGame> m_finished;
    std::filesystem::path nomfich;    // the file selected in the list
    std::filesystem::path listFolder; // folder shown by the file list
    int indfich = 0;
    std::string chainenbquest;
    std::string chaineetat;
    std::string chaine;
};

} // namespace enigmo
