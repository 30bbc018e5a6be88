// The quiz session: draws the questions in random order, checks typed
// answers, gives four attempts with letter hints and a countdown, asks a
// failed question again, and keeps the score. It owns no timer and no
// randomness: the window ticks it every 900 ms while view().minchrono is set,
// and chance comes from the injected RandomSource.
#pragma once

#include "core/questionnaire.h"
#include "core/quizview.h"
#include "core/random.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace enigmo {

// Upper case without any space (U+0020): what answers are compared on.
std::string normalise(std::string_view text);

// True when nothing visible is left of an expected answer once normalised
// (it is empty, or only tabs, no-break spaces and the like): nobody can type it.
bool answerIsBlank(std::string_view answer);

struct QuizState {
    Questionnaire questionnaire; // commentaire, QuestionStore, nq, nombredonnees
    std::filesystem::path nomfich;
    int q = 1;
    std::int16_t alea = 0;
    std::string qav;
    bool ouipareil = false;
    bool ouitrouve = true;
    int e = 1;
    int nombressais = 4;
    double tempsinit = 30;
    std::int16_t seco = 0;
    std::string bon;
    std::string rep;
    std::string reponsedavant;
    std::string motindic;
    std::string motindic2;
    double note = 0;
    float note2 = 0;
    std::string fima;
    std::string chainenbquest;
    std::string chaineetat;
    std::string chaine;
    bool ouifichierchoisi = false;
    int indfich = 0;
    std::filesystem::path listFolder; // folder shown by the file list
    std::filesystem::path loaded;     // the questionnaire in play (nomfich follows the list's selection)
};

class QuizEngine {
  public:
    // decimalSeparator: the user's, for the score ("03,5" in French).
    QuizEngine(RandomSource &random, std::string decimalSeparator = ",");

    const QuizState &state() const { return m_state; }
    const QuizView &view() const { return m_view; }
    // The control to give the keyboard focus to after the last operation, once.
    std::optional<std::string> takeFocus();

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
    void validereponse(); // "Valide", Enter in the answer box, expiry
    void tick();          // every 900 ms while the countdown runs
    void endQuiz();       // "Fin"

    // The steps the events are made of.
    void initvaleurs();
    void initpartie();
    // Starts a new session on the questionnaire (the previous one's question
    // number, drawn set, attempt and score are dropped), then the loading steps.
    void loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path nomfich);
    void posequestion();
    void tirequestion();
    void preparereponse();
    void reponsejuste();
    void reponsefausse();
    void affichemessage(const std::string &chaine);

  private:
    std::string selectedFileName() const;
    std::string scoreText() const;
    void startCountdown();
    void stopCountdown();
    void focus(const char *control) { m_focus = control; }

    RandomSource &m_random;
    std::string m_decimalSeparator;
    QuizState m_state;
    QuizView m_view;
    std::optional<std::string> m_focus;
};

} // namespace enigmo
