/*
 * Runs one quiz session over the shared m_state and m_view. The caller forwards each user action
 * or timer tick, then reads m_view to draw the screen and takeFocus to know which control to
 * focus. loadQuestionnaire starts a session, and each nextQuestion leads to posequestion.
 * posequestion draws an unused question with tirequestion and preparereponse stores its normalised
 * answer and a hint. validereponse compares the typed answer, and reponsejuste or reponsefausse
 * sets the points added to the score. endQuiz and loadQuestionnaire reset everything through
 * initpartie.
 */
#include "core/quizengine.h"

#include "core/numbers.h"
#include "core/text.h"
#include "encoding/encoding.h"

#include <algorithm>
#include <cmath>

namespace enigmo {

using encoding::codepointCount;
using encoding::fromCodepoints;
using encoding::toCodepoints;

std::string normalise(std::string_view text)
{
    // Only U+0020 spaces are dropped and every other code point is upper-cased, so "Le  Mans" and
    // "LEMANS" compare equal.
    std::u32string out;
    for (char32_t c : toCodepoints(text))
        if (c != U' ') out += upperCodepoint(c);
    return fromCodepoints(out);
}

bool answerIsBlank(std::string_view answer)
{
    // An empty answer is blank too, since the loop then finds nothing that is not blank.
    for (const char32_t c : toCodepoints(answer)) {
        const bool blank = c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' ||
                           c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
                           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
                           c == 0xFEFF;
        if (!blank) return false;
    }
    return true;
}

QuizEngine::QuizEngine(RandomSource &random, std::string decimalSeparator)
    : m_random(random), m_decimalSeparator(std::move(decimalSeparator))
{
}

std::optional<std::string> QuizEngine::takeFocus()
{
    // A moved-from optional still holds a value, so reset is needed for the next call to return
    // nothing until focus() is called again.
    auto f = std::move(m_focus);
    m_focus.reset();
    return f;
}

// ---- start-up and reset ----------------------------------------------------

void QuizEngine::start()
{
    m_view.cadfichier.visible = false;
    m_view.cadaide.visible = false;
    // With no file chosen, nextQuestion reopens the file frame instead of relying on an earlier
    // choice.
    m_state.ouifichierchoisi = false;
    initvaleurs();
    initpartie();
}

void QuizEngine::initvaleurs()
{
    m_state.indfich = 0;
    // Defaults for a new start: four attempts per question, a 30-second delay and a score shown as
    // 0.
    m_state.nombressais = 4;
    m_view.Comsuite.visible = false;
    m_view.Comfin.visible = false;
    m_state.tempsinit = 30;
    m_view.etscore.text = "0";
}

void QuizEngine::initpartie()
{
    m_view.cadfichier.visible = false;
    m_view.etquestion.visible = false;
    m_view.Texreponse.visible = false;
    m_view.etcetait.visible = false;
    m_view.eterreur.visible = false;
    m_view.Comvalrep.visible = false;
    m_state.note = 0;
    m_state.note2 = 0;
    m_state.e = 1;
    // q starts at 1 and each nextQuestion after a found answer adds one before asking, so q-1
    // counts the questions asked, as scoreText shows.
    m_state.q = 1;
    m_state.ouitrouve = true;
    m_view.Comsuite.visible = false;
    affichemessage(" Cliquer sur Fichier ");
    // Each new game reseeds the generator that draws questions and hint letters.
    m_random.reseed();
    focus("Comfichier");
}

void QuizEngine::affichemessage(const std::string &chaine)
{
    m_state.chaine = chaine;
    m_view.Picture1.visible = true;
    m_view.picture = PictureContent{PictureContent::Kind::Message, chaine, {}};
}

void QuizEngine::backgroundClicked()
{
    affichemessage(" Cliquer sur Fichier ");
}

// ---- choosing and loading a questionnaire -----------------------------------

void QuizEngine::openFileFrame(const std::filesystem::path &folder, std::vector<std::string> names)
{
    m_state.listFolder = folder;
    m_view.Fichier1 = std::move(names);
    m_view.cadfichier.visible = true;
    m_view.Picture1.visible = false;
    // The selection is cleared first, so an empty list leaves nothing selected and confirmFile
    // then reports that there is nothing to choose.
    m_view.Fichier1Index = -1;
    if (m_view.Fichier1.empty()) return;
    // The list is read afresh each time, so the last loaded file is found by
    // its name; its former place serves when it has gone.
    int index = std::clamp(m_state.indfich, 0, static_cast<int>(m_view.Fichier1.size()) - 1);
    if (m_state.ouifichierchoisi) {
        const auto it =
            std::find(m_view.Fichier1.begin(), m_view.Fichier1.end(), m_state.loaded.filename().string());
        if (it != m_view.Fichier1.end()) index = static_cast<int>(it - m_view.Fichier1.begin());
    }
    selectFile(index);
    focus("Fichier1");
}

void QuizEngine::selectFile(int index)
{
    // An index out of range clears the selection and leaves nomfich as it was.
    if (index < 0 || index >= static_cast<int>(m_view.Fichier1.size())) {
        m_view.Fichier1Index = -1;
        return;
    }
    m_view.Fichier1Index = index;
    m_state.nomfich = m_state.listFolder / m_view.Fichier1[static_cast<std::size_t>(index)];
}

std::optional<std::string> QuizEngine::confirmFile()
{
    if (m_view.Fichier1Index < 0) {
        m_view.cadfichier.visible = false;
        affichemessage(" Aucun questionnaire (*.enq) à choisir ");
        return std::nullopt;
    }
    m_state.indfich = m_view.Fichier1Index;
    QuestionnaireLoad load = chargefichier(m_state.nomfich);
    // On failure the frame stays open and focused, and the caller receives the text to show;
    // success returns nothing and shows the title line.
    if (!load.ok()) {
        const std::string name = m_state.nomfich.filename().string();
        focus("Fichier1");
        return "Le questionnaire « " + name + " » ne peut pas être utilisé :\n" + load.message +
               ".\n\nChoisissez un autre fichier.";
    }
    loadQuestionnaire(std::move(load.questionnaire), m_state.nomfich);
    m_view.cadfichier.visible = false;
    affichemessage(m_state.questionnaire.commentaire);
    return std::nullopt;
}

void QuizEngine::loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path nomfich)
{
    // A new questionnaire starts a new session, as after "Fin": nothing of
    // the previous one (question number, drawn set, attempt, score, a
    // question on screen) may point into the new one.
    endQuiz();
    m_state.questionnaire = std::move(questionnaire);
    m_state.nomfich = std::move(nomfich);
    m_state.loaded = m_state.nomfich;
    const int nq = m_state.questionnaire.nq;
    m_state.chainenbquest = "  / " + signedForm(nq) + " quests. / Quest. no ";
    // One mark per question plus one more: ' ' means not drawn yet and 'X' means drawn, read at
    // index k-1 by tirequestion. Three questions give four spaces.
    m_state.qav.assign(static_cast<std::size_t>(nq) + 1, ' ');
    m_view.Comsuite.visible = true;
    focus("Comsuite");
    m_view.etscore.text = "0";
    m_state.ouifichierchoisi = true;
    m_view.Labeletat.text = m_state.nomfich.filename().string();
}

// ---- delay and help ------------------------------------------------------------

void QuizEngine::openDelayFrame()
{
    m_view.cadoptions.visible = true;
    focus("HScroll1");
}

void QuizEngine::scrollDelay(int value)
{
    m_view.HScroll1 = value;
    m_view.Texbar.text = plainForm(value);
    focus("Comvaloptions");
}

void QuizEngine::editDelay(std::string text)
{
    m_view.Texbar.text = std::move(text);
}

void QuizEngine::setDelay()
{
    // A text that is no number leaves the delay as it was.
    if (const auto typed = parseTypedNumber(m_view.Texbar.text))
        m_state.tempsinit = std::clamp(*typed, 5.0, 90.0);
    m_view.cadoptions.visible = false;
}

void QuizEngine::openHelp(std::string helpText)
{
    m_view.cadaide.visible = true;
    m_view.Picture1.visible = false;
    m_view.Texaide.text = std::move(helpText);
    focus("Texaide");
}

void QuizEngine::closeHelp()
{
    m_view.cadaide.visible = false;
    m_view.Picture1.visible = true;
}

// ---- the questions ------------------------------------------------------------

std::string QuizEngine::selectedFileName() const
{
    if (m_view.Fichier1Index >= 0 && m_view.Fichier1Index < static_cast<int>(m_view.Fichier1.size()))
        return m_view.Fichier1[static_cast<std::size_t>(m_view.Fichier1Index)];
    // Without a valid list selection, the name of the current file is used.
    return m_state.nomfich.filename().string();
}

void QuizEngine::nextQuestion()
{
    // The frames close: a questionnaire or a delay chosen while a question
    // is on screen would change the quiz under the player's feet.
    m_view.cadfichier.visible = false;
    m_view.cadoptions.visible = false;
    m_view.cadaide.visible = false;
    m_view.Comoptions.visible = false;
    m_view.Comfichier.visible = false;
    m_view.Comfin.visible = true;
    if (!m_state.ouifichierchoisi) m_view.cadfichier.visible = true;

    m_state.e = 1;
    // The label uses q before it is incremented below.
    m_state.chaineetat = selectedFileName() + m_state.chainenbquest + signedForm(m_state.q) +
                         " / Délai : " + signedForm(m_state.tempsinit, m_decimalSeparator) + " Sec. ";
    m_view.Labeletat.text = m_state.chaineetat + "   /  1er Essai.";
    m_view.etcetait.text.clear();

    // After a question whose answer was shown (ouitrouve false), q stays and posequestion asks the
    // same question again. With nq = 2, q goes 1→2 and 2→3, then the quiz ends once the last
    // answer is found.
    if (m_state.q < m_state.questionnaire.nq + 1) {
        if (m_state.ouitrouve) ++m_state.q;
    } else if (m_state.ouitrouve) {
        m_view.etquestion.visible = true;
        m_view.etquestion.text = "FIN du Questionnaire !";
        m_view.Comsuite.visible = false;
        m_view.Comfin.visible = true;
        focus("Comfin");
        m_view.Texreponse.visible = false;
        m_view.eterreur.visible = false;
        affichemessage(" Cliquer sur F I N . ");
        m_view.etsec.text = "0";
        return;
    }
    posequestion();
}

void QuizEngine::posequestion()
{
    // A question not found keeps its number, so it is shown again without a new draw.
    if (m_state.ouitrouve) tirequestion();
    m_state.note2 = 0;
    m_view.eterreur.visible = false;
    m_view.Picture1.visible = true;
    m_view.Comaide.visible = false;

    const Questionnaire &qn = m_state.questionnaire;
    m_state.fima = qn.pictureOf(m_state.alea);
    // An empty picture line shows no picture and no file lookup takes place.
    if (m_state.fima.empty())
        m_view.picture = PictureContent{};
    else
        m_view.picture = PictureContent{
            PictureContent::Kind::Picture, {}, resolvePicture(m_state.fima, m_state.nomfich.parent_path())};
    m_view.etquestion.visible = true;
    m_view.etquestion.text = qn.questionOf(m_state.alea);
    preparereponse();
}

void QuizEngine::tirequestion()
{
    // With no questions, the number drawn before is left in place.
    const int count = m_state.questionnaire.nombredonnees;
    if (count <= 0) return;
    auto drawn = [this](int k) { return m_state.qav[static_cast<std::size_t>(k) - 1] == 'X'; };
    // A fair draw repeats until it meets an unused number. The bound only
    // guards against a broken generator; walking on to the next free number
    // then still ends the draw.
    long tries = 0;
    do {
        const double r = m_random.next();
        // The clamp keeps the number within 1..count whatever next() returns. With count 5 and r
        // 0.99: 1+4.95 → 5.
        m_state.alea = static_cast<std::int16_t>(std::clamp(static_cast<int>(1 + count * r), 1, count));
        m_state.ouipareil = drawn(m_state.alea);
    } while (m_state.ouipareil && ++tries < 1'000'000);
    for (int step = 0; m_state.ouipareil && step < count; ++step) {
        // The walk wraps around: with count 5, number 5 moves on to 1.
        m_state.alea = static_cast<std::int16_t>(m_state.alea % count + 1);
        m_state.ouipareil = drawn(m_state.alea);
    }
    m_state.qav[static_cast<std::size_t>(m_state.alea) - 1] = 'X';
}

void QuizEngine::preparereponse()
{
    // With reponsedavant cleared, an empty first answer counts as a repeat while time remains.
    m_state.reponsedavant.clear();
    m_view.etcetait.visible = false;
    m_view.Comsuite.visible = false;
    m_state.bon = m_state.questionnaire.answerOf(m_state.alea);
    m_state.seco = static_cast<std::int16_t>(toInt16HalfEven(m_state.tempsinit));
    startCountdown();
    m_view.etsec.text = plainForm(m_state.seco) + " Sec.";
    m_view.Texreponse.text.clear();
    // The expected answer is normalised once here, so validereponse compares it with the
    // normalised typed text.
    m_state.bon = normalise(m_state.bon);
    // The hint has as many code points as the answer, first letter shown and the rest '-': "PARIS"
    // gives "P----".
    std::u32string hint(codepointCount(m_state.bon), U'-');
    if (!hint.empty()) hint[0] = toCodepoints(m_state.bon)[0];
    m_state.motindic = fromCodepoints(hint);
    m_view.Texreponse.visible = true;
    focus("Texreponse");
    m_view.Comvalrep.visible = true;
}

// ---- answers --------------------------------------------------------------------

void QuizEngine::editAnswer(std::string text)
{
    m_view.Texreponse.text = std::move(text);
}

std::string QuizEngine::scoreText() const
{
    return formatTwoDigitsOneDecimal(m_state.note, m_decimalSeparator) + "  / " + signedForm(m_state.q - 1);
}

void QuizEngine::validereponse()
{
    m_state.rep = m_view.Texreponse.text;
    // A repeat of the previous text is refused without using an attempt while more than one second
    // remains; a call from tick (seco below 1) always goes through.
    if (m_state.seco > 1 && m_state.rep == m_state.reponsedavant) {
        m_view.eterreur.visible = true;
        m_view.eterreur.text = "Réponse ?!";
        focus("Texreponse");
        m_view.Comvalrep.visible = true;
        return;
    }
    m_state.reponsedavant = m_state.rep;
    m_state.rep = normalise(m_state.rep);
    if (m_state.rep == m_state.bon)
        reponsejuste();
    else
        reponsefausse();
    // A refused repeat returns before this, so it adds nothing to the score.
    m_state.note += m_state.note2;
    m_view.etscore.text = scoreText();
}

void QuizEngine::reponsejuste()
{
    m_view.eterreur.visible = true;
    m_view.eterreur.text = "EXACT !";
    m_view.etcetait.visible = false;
    stopCountdown();
    // Points are 1/e: 1 on the first try, 0.5 on the second, about 0.333 on the third. A question
    // asked again after its answer was shown gives 0.
    m_state.note2 = m_state.ouitrouve ? 1.0f / static_cast<float>(m_state.e) : 0.0f;
    m_state.ouitrouve = true;
    m_view.Comsuite.visible = true;
    focus("Comsuite");
    m_view.Comvalrep.visible = false;
}

void QuizEngine::reponsefausse()
{
    m_state.note2 = 0;
    m_view.eterreur.visible = true;
    m_view.eterreur.text = "ERREUR !";
    m_view.etcetait.visible = true;

    const std::u32string bon = toCodepoints(m_state.bon);
    std::u32string hint = toCodepoints(m_state.motindic);
    const int length = static_cast<int>(bon.size());
    // Positions an answer too short to have are skipped.
    auto reveal = [&](int position) {
        if (position >= 1 && position <= length && position <= static_cast<int>(hint.size()))
            hint[static_cast<std::size_t>(position) - 1] = bon[static_cast<std::size_t>(position) - 1];
    };
    // e is tested before it grows. The first wrong answer reveals nothing and the second reveals
    // the last letter ("P----" → "P---S"). Later ones reveal a random position from 2 to length.
    if (m_state.e == 2) reveal(length);
    if (m_state.e > 2) reveal(toInt16HalfEven(2 + (length - 2) * m_random.next()));
    m_state.motindic = fromCodepoints(hint);

    // Every letter is followed by a space: "P---S" is shown as "P - - - S ".
    std::u32string spaced;
    for (char32_t c : hint) {
        spaced += c;
        spaced += U' ';
    }
    m_state.motindic2 = fromCodepoints(spaced);
    m_view.etcetait.text = m_state.motindic2;

    ++m_state.e;
    m_state.chaineetat = selectedFileName() + m_state.chainenbquest + signedForm(m_state.q - 1) +
                         " / Délai : " + signedForm(m_state.tempsinit, m_decimalSeparator) + " Sec.  ";
    m_view.Labeletat.text = m_state.chaineetat + "  /  " + signedForm(m_state.e) + "eme Essai.";

    // With nombressais 4, the fourth wrong answer makes e 5, so the answer is shown and the
    // question will be asked again.
    if (m_state.e > m_state.nombressais) {
        m_view.etcetait.visible = true;
        m_view.etcetait.text = "C'était : " + m_state.bon;
        m_state.ouitrouve = false;
        m_view.Comvalrep.visible = false;
        m_view.Comsuite.visible = true;
        focus("Comsuite");
    } else {
        focus("Texreponse");
        m_view.Comsuite.visible = false;
        m_view.Comvalrep.visible = true;
    }
}

// ---- countdown and end ---------------------------------------------------------------

void QuizEngine::startCountdown()
{
    m_view.minchrono = true;
    // The counter grows on every start, so the view can tell a new countdown from a running one
    // even while minchrono stays true.
    ++m_view.countdownStarts;
}

void QuizEngine::stopCountdown()
{
    m_view.minchrono = false;
}

void QuizEngine::tick()
{
    if (!m_view.minchrono) return; // a tick queued just before the countdown stopped
    m_state.seco = static_cast<std::int16_t>(m_state.seco - 1);
    if (m_state.seco < 1) {
        stopCountdown();
        // Setting e to nombressais makes a wrong answer exceed the attempts at once; a right one
        // then scores 1/nombressais.
        m_state.e = m_state.nombressais;
        validereponse();
    }
    m_view.etsec.text = plainForm(m_state.seco) + " Sec.";
}

void QuizEngine::endQuiz()
{
    m_state.e = 1;
    m_view.cadfichier.visible = false;
    m_view.Comfichier.visible = true;
    m_view.Texreponse.text.clear();
    m_view.etcetait.text.clear();
    m_view.etcetait.visible = false;
    m_view.Comvalrep.visible = false;
    m_view.Comoptions.visible = true;
    m_view.Comaide.visible = true;
    stopCountdown();
    // initpartie clears the score and the attempt state and asks again for a file.
    initpartie();
}

} // namespace enigmo
