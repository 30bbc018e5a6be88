/*
 * Keeps a QuizView, the visibility, texts, file list, picture and choices that the window shows,
 * and changes it in response to each window action. The quiz's rules (questions, answers,
 * countdown, delay) are left to m_session, and each Outcome it returns is turned into view changes
 * by present or nextQuestion. Focus requests and finished games are one-shot values that the
 * window takes after each action. start and endQuiz reset the game through initpartie;
 * openFileFrame, selectFile and confirmFile load a questionnaire; nextQuestion shows each question
 * or the end; validereponse, choose and tick feed in answers and elapsed time.
 */
#include "ui/quizpresenter.h"

#include "core/numbers.h"

#include <algorithm>

namespace enigmo {

QuizPresenter::QuizPresenter(RandomSource &random, std::string decimalSeparator)
    : m_session(random), m_decimalSeparator(std::move(decimalSeparator))
{
}

// Returns the pending request and clears it, so each request is applied once.
std::optional<Focus> QuizPresenter::takeFocus()
{
    auto f = m_focus;
    m_focus.reset();
    return f;
}

// Handed over once and then cleared, so the window records each finished game a single time.
std::optional<FinishedGame> QuizPresenter::takeFinishedGame()
{
    auto game = std::move(m_finished);
    m_finished.reset();
    return game;
}

// ---- start-up and reset ----------------------------------------------------

void QuizPresenter::start()
{
    m_view.cadfichier.visible = false;
    m_view.cadaide.visible = false;
    // Setting indfich to 0 makes the file list first select its first entry.
    indfich = 0;
    m_session.initvaleurs();
    m_view.Comsuite.visible = false;
    m_view.Comfin.visible = false;
    m_view.etscore.text = "0";
    initpartie(m_session.initpartie());
}

// The Outcome is ignored. Question controls are hidden, the countdown follows the session, and the
// invitation to open a file is shown.
void QuizPresenter::initpartie(const Outcome &)
{
    m_view.cadfichier.visible = false;
    m_view.etquestion.visible = false;
    m_view.Texreponse.visible = false;
    m_view.choicesVisible = false;
    m_view.etcetait.visible = false;
    m_view.eterreur.visible = false;
    m_view.Comvalrep.visible = false;
    m_view.Comsuite.visible = false;
    m_view.minchrono = m_session.countdownRuns();
    m_finished.reset();
    affichemessage(" Cliquer sur Fichier ");
    focus(Focus::Comfichier);
}

void QuizPresenter::affichemessage(const std::string &text)
{
    // chaine keeps the last message printed. Printing a message also makes the picture area
    // visible.
    chaine = text;
    m_view.Picture1.visible = true;
    m_view.picture = PictureContent{PictureContent::Kind::Message, chaine, {}};
}

void QuizPresenter::backgroundClicked()
{
    affichemessage(" Cliquer sur Fichier ");
}

// ---- choosing and loading a questionnaire -----------------------------------

void QuizPresenter::openFileFrame(const std::filesystem::path &folder, std::vector<std::string> names)
{
    // selectFile uses listFolder to build the full path of the chosen name.
    listFolder = folder;
    m_view.Fichier1 = std::move(names);
    m_view.cadfichier.visible = true;
    m_view.Picture1.visible = false;
    // The index stays at -1 for an empty list. confirmFile turns -1 into the message that there is
    // no questionnaire to choose.
    m_view.Fichier1Index = -1;
    if (m_view.Fichier1.empty()) return;
    // The list is read afresh each time, so the last loaded file is found by
    // its name; its former place serves when it has gone.
    int index = std::clamp(indfich, 0, static_cast<int>(m_view.Fichier1.size()) - 1);
    if (m_session.loaded()) {
        const auto it =
            std::find(m_view.Fichier1.begin(), m_view.Fichier1.end(), m_session.file().filename().string());
        if (it != m_view.Fichier1.end()) index = static_cast<int>(it - m_view.Fichier1.begin());
    }
    selectFile(index);
    focus(Focus::Fichier1);
}

void QuizPresenter::selectFile(int index)
{
    // Any index out of range, including -1, clears the selection and leaves nomfich unchanged.
    if (index < 0 || index >= static_cast<int>(m_view.Fichier1.size())) {
        m_view.Fichier1Index = -1;
        return;
    }
    m_view.Fichier1Index = index;
    nomfich = listFolder / m_view.Fichier1[static_cast<std::size_t>(index)];
}

std::optional<std::string> QuizPresenter::confirmFile()
{
    if (m_view.Fichier1Index < 0) {
        m_view.cadfichier.visible = false;
        affichemessage(" Aucun questionnaire (*.enq) à choisir ");
        return std::nullopt;
    }
    // The chosen row is remembered even when loading fails, so reopening the list returns to it.
    indfich = m_view.Fichier1Index;
    QuestionnaireLoad load = chargefichier(nomfich);
    // On failure the file frame stays open, focus goes back to the list, and the message is
    // returned for the window to show.
    if (!load.ok()) {
        const std::string name = nomfich.filename().string();
        focus(Focus::Fichier1);
        return "Le questionnaire « " + name + " » ne peut pas être utilisé :\n" + load.message +
               ".\n\nChoisissez un autre fichier.";
    }
    loadQuestionnaire(std::move(load.questionnaire), nomfich);
    m_view.cadfichier.visible = false;
    affichemessage(m_session.questionnaire().commentaire);
    return std::nullopt;
}

void QuizPresenter::loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path file)
{
    // endQuiz first resets the previous game and shows the invitation. confirmFile then replaces
    // that message with the questionnaire's commentaire.
    endQuiz();
    m_session.loadQuestionnaire(std::move(questionnaire), file);
    nomfich = std::move(file);
    chainenbquest = "  / " + signedForm(m_session.questionnaire().nq) + " quests. / Quest. no ";
    m_view.Comsuite.visible = true;
    focus(Focus::Comsuite);
    m_view.etscore.text = "0";
    m_view.Labeletat.text = nomfich.filename().string();
}

// ---- delay and help ------------------------------------------------------------

void QuizPresenter::openDelayFrame()
{
    m_view.cadoptions.visible = true;
    focus(Focus::HScroll1);
}

void QuizPresenter::scrollDelay(int value)
{
    // The text field follows the slider, but the session's delay changes only when setDelay runs.
    m_view.HScroll1 = value;
    m_view.Texbar.text = plainForm(value);
    focus(Focus::Comvaloptions);
}

void QuizPresenter::editDelay(std::string text)
{
    m_view.Texbar.text = std::move(text);
}

void QuizPresenter::setDelay()
{
    // A text that is no number leaves the delay as it was.
    if (const auto typed = parseTypedNumber(m_view.Texbar.text)) m_session.setDelay(*typed);
    m_view.cadoptions.visible = false;
}

void QuizPresenter::openHelp(std::string helpText)
{
    m_view.cadaide.visible = true;
    m_view.Picture1.visible = false;
    m_view.Texaide.text = std::move(helpText);
    focus(Focus::Texaide);
}

void QuizPresenter::closeHelp()
{
    m_view.cadaide.visible = false;
    m_view.Picture1.visible = true;
}

// ---- the questions ------------------------------------------------------------

std::string QuizPresenter::selectedFileName() const
{
    // Prefers the name highlighted in the list, and otherwise uses the loaded file's name.
    if (m_view.Fichier1Index >= 0 && m_view.Fichier1Index < static_cast<int>(m_view.Fichier1.size()))
        return m_view.Fichier1[static_cast<std::size_t>(m_view.Fichier1Index)];
    return nomfich.filename().string();
}

std::string QuizPresenter::statusStart(int number, const char *end) const
{
    // Builds the status line's prefix: file name, question count, question number, then the delay
    // written with the decimal separator, followed by the given end.
    return selectedFileName() + chainenbquest + signedForm(number) +
           " / Délai : " + signedForm(m_session.delay(), m_decimalSeparator) + end;
}

void QuizPresenter::nextQuestion()
{
    // The frames close: a questionnaire or a delay chosen while a question
    // is on screen would change the quiz under the player's feet.
    m_view.cadfichier.visible = false;
    m_view.cadoptions.visible = false;
    m_view.cadaide.visible = false;
    m_view.Comoptions.visible = false;
    m_view.Comfichier.visible = false;
    m_view.Comfin.visible = true;
    // With no questionnaire loaded, the file frame opens again after being hidden just above.
    if (!m_session.loaded()) m_view.cadfichier.visible = true;

    const Outcome outcome = m_session.nextQuestion();
    chaineetat = statusStart(outcome.shownNumber, " Sec. ");
    m_view.Labeletat.text = chaineetat + "   /  1er Essai.";
    m_view.etcetait.text.clear();
    if (outcome.kind == Outcome::Kind::Finished) {
        m_view.etquestion.visible = true;
        m_view.etquestion.text = "FIN du Questionnaire !";
        m_view.Comsuite.visible = false;
        m_view.Comfin.visible = true;
        focus(Focus::Comfin);
        m_view.Texreponse.visible = false;
        m_view.choicesVisible = false;
        m_view.eterreur.visible = false;
        affichemessage(" Cliquer sur F I N . ");
        m_view.etsec.text = "0";
        // An empty questionnaire records no score. The window picks up m_finished in refresh right
        // after this action, before endQuiz clears it through initpartie.
        if (m_session.questionnaire().nq > 0)
            m_finished = FinishedGame{m_session.file().filename().string(), outcome.score,
                                      m_session.questionnaire().nq};
        return;
    }
    showQuestion(outcome);
}

void QuizPresenter::showQuestion(const Outcome &outcome)
{
    const Question &question = m_session.current();
    m_view.eterreur.visible = false;
    m_view.Picture1.visible = true;
    m_view.Comaide.visible = false;
    // A question with no picture clears the area. Otherwise the picture name is resolved against
    // the questionnaire's folder.
    if (question.picture.empty())
        m_view.picture = PictureContent{};
    else
        m_view.picture = PictureContent{PictureContent::Kind::Picture,
                                        {},
                                        resolvePicture(question.picture, m_session.file().parent_path())};
    m_view.etquestion.visible = true;
    m_view.etquestion.text = question.text;

    m_view.etcetait.visible = false;
    m_view.Comsuite.visible = false;
    // startCountdown bumps countdownStarts, which makes the window restart its timer for this
    // question.
    startCountdown();
    m_view.etsec.text = plainForm(outcome.seconds) + " Sec.";
    m_view.Texreponse.text.clear();
    if (question.kind == Question::Kind::Choice) {
        m_view.Texreponse.visible = false;
        m_view.Comvalrep.visible = false;
        m_view.choices.clear();
        // Choices are shown in the session's order, so view place i is the place that choose(i)
        // passes to the session. Each choice starts not struck and enabled.
        for (const int index : m_session.choiceOrder())
            m_view.choices.push_back({question.choices[static_cast<std::size_t>(index)], false, true});
        m_view.choicesVisible = true;
        focus(Focus::Choice);
    } else {
        m_view.choicesVisible = false;
        m_view.choices.clear();
        m_view.Texreponse.visible = true;
        focus(Focus::Texreponse);
        m_view.Comvalrep.visible = true;
    }
}

// ---- answers --------------------------------------------------------------------

void QuizPresenter::editAnswer(std::string text)
{
    m_view.Texreponse.text = std::move(text);
}

std::string QuizPresenter::scoreText(const Outcome &outcome) const
{
    // The score is written with two digits and one decimal, followed by the number of questions
    // asked.
    return formatTwoDigitsOneDecimal(outcome.score, m_decimalSeparator) + "  / " + signedForm(outcome.asked);
}

void QuizPresenter::validereponse()
{
    present(m_session.validereponse(m_view.Texreponse.text));
}

void QuizPresenter::choose(int place)
{
    present(m_session.choose(place));
}

// The choices once a question is over can no longer be chosen.
void QuizPresenter::showChoices(bool open)
{
    // struck is indexed by place, like view.choices. With open false, every choice is disabled;
    // otherwise only struck-out choices are.
    const std::vector<bool> &struck = m_session.struck();
    for (std::size_t i = 0; i < m_view.choices.size() && i < struck.size(); ++i) {
        m_view.choices[i].struck = struck[i];
        m_view.choices[i].enabled = open && !struck[i];
    }
}

void QuizPresenter::present(const Outcome &outcome)
{
    // Read before the switch, because every branch below depends on the question's kind.
    const bool choice = m_session.current().kind == Question::Kind::Choice;
    switch (outcome.kind) {
    case Outcome::Kind::Refused:
        m_view.eterreur.visible = true;
        m_view.eterreur.text = "Réponse ?!";
        focus(Focus::Texreponse);
        m_view.Comvalrep.visible = true;
        // A refused answer returns before the timer and score are updated, so both stay as they
        // were.
        return;
    case Outcome::Kind::Right:
        m_view.eterreur.visible = true;
        m_view.eterreur.text = "EXACT !";
        m_view.etcetait.visible = false;
        m_view.Comsuite.visible = true;
        focus(Focus::Comsuite);
        m_view.Comvalrep.visible = false;
        if (choice) showChoices(false);
        break;
    case Outcome::Kind::Wrong:
    // A shown answer uses the same error text and status line as a wrong answer, then also reveals
    // the answer.
    case Outcome::Kind::AnswerShown:
        m_view.eterreur.visible = true;
        m_view.eterreur.text = "ERREUR !";
        // A multiple-choice question has no letters to hint: its struck-out choices say enough.
        m_view.etcetait.visible = !choice;
        m_view.etcetait.text = outcome.hint;
        chaineetat = statusStart(outcome.shownNumber, " Sec.  ");
        m_view.Labeletat.text = chaineetat + "  /  " + signedForm(outcome.attempt) + "eme Essai.";
        if (outcome.kind == Outcome::Kind::AnswerShown) {
            m_view.etcetait.visible = true;
            m_view.etcetait.text = "C'était : " + outcome.answer;
            m_view.Comvalrep.visible = false;
            m_view.Comsuite.visible = true;
            focus(Focus::Comsuite);
            if (choice) showChoices(false);
        } else {
            focus(choice ? Focus::Choice : Focus::Texreponse);
            m_view.Comsuite.visible = false;
            m_view.Comvalrep.visible = !choice;
            if (choice) showChoices(true);
        }
        break;
    // Any other outcome kind leaves the view unchanged.
    default:
        return;
    }
    // The countdown state and score are updated after a right, wrong or shown answer.
    m_view.minchrono = m_session.countdownRuns();
    m_view.etscore.text = scoreText(outcome);
}

// ---- countdown and end ---------------------------------------------------------------

void QuizPresenter::startCountdown()
{
    m_view.minchrono = true;
    ++m_view.countdownStarts;
}

void QuizPresenter::tick()
{
    const Outcome outcome = m_session.tick(m_view.Texreponse.text);
    if (outcome.kind == Outcome::Kind::None) return; // a tick queued just before the countdown stopped
    m_view.minchrono = m_session.countdownRuns();
    // When time has run out, the outcome is presented as if an answer had been given. The seconds
    // shown are updated in every case.
    if (outcome.expired) present(outcome);
    m_view.etsec.text = plainForm(outcome.seconds) + " Sec.";
}

void QuizPresenter::endQuiz()
{
    // Restores the file, delay and help buttons. initpartie then hides the question controls and
    // drops any finished game not yet taken.
    m_view.cadfichier.visible = false;
    m_view.Comfichier.visible = true;
    m_view.Texreponse.text.clear();
    m_view.etcetait.text.clear();
    m_view.etcetait.visible = false;
    m_view.Comvalrep.visible = false;
    m_view.Comoptions.visible = true;
    m_view.Comaide.visible = true;
    initpartie(m_session.endQuiz());
}

void QuizPresenter::showBestScore(const std::string &text)
{
    // Keeps the end prompt and adds the best score on the next line.
    affichemessage(" Cliquer sur F I N . \n " + text);
}

void QuizPresenter::scoreNotKept(const std::string &reason)
{
    // Replaces the status line, so the failure stays visible until the status is next changed.
    m_view.Labeletat.text = "Le score n'a pas pu être enregistré : " + reason;
}

} // namespace enigmo
