/*
 * Runs one quiz session. A loaded questionnaire first goes through endQuiz and initpartie, so it
 * starts from a clean game. nextQuestion moves q on and calls posequestion, which draws an unused
 * question number with tirequestion (marking it in qav) and builds the Question. preparereponse
 * then sets the countdown, the normalised expected answer and the first-letter hint. Typed answers
 * come in through validereponse and choices through choose; both go to validate, which calls
 * reponsejuste or reponsefausse and adds note2 to note. ouitrouve carries over between questions:
 * while it is false, the failed question is asked again instead of a new one being drawn.
 */
#include "core/quizsession.h"

#include "core/numbers.h"
#include "core/text.h"
#include "encoding/encoding.h"

#include <algorithm>

namespace enigmo {

using encoding::codepointCount;
using encoding::fromCodepoints;
using encoding::toCodepoints;

Question questionOf(const Questionnaire &questionnaire, int k)
{
    Question question;
    question.picture = questionnaire.pictureOf(k);
    question.text = questionnaire.questionOf(k);
    question.answer = questionnaire.answerOf(k);
    if (auto choices = parseChoices(question.answer)) {
        question.kind = Question::Kind::Choice;
        question.choices = std::move(*choices);
        // A Choice answer with no choices gets an empty answer, so front() is never called on an
        // empty vector.
        question.answer = question.choices.empty() ? std::string() : question.choices.front();
    }
    return question;
}

QuizSession::QuizSession(RandomSource &random) : m_random(random) {}

void QuizSession::initvaleurs()
{
    nombressais = 4;
    tempsinit = 30;
}

Outcome QuizSession::initpartie()
{
    note = 0;
    note2 = 0;
    e = 1;
    q = 1;
    ouitrouve = true;
    m_asking = false;
    // Reseeding here gives each new game, including one started by loading a questionnaire, a
    // fresh draw sequence.
    m_random.reseed();
    return outcome(Outcome::Kind::Reset, 0);
}

Outcome QuizSession::endQuiz()
{
    e = 1;
    minchrono = false;
    return initpartie();
}

Outcome QuizSession::loadQuestionnaire(Questionnaire questionnaire, std::filesystem::path file)
{
    // A new questionnaire starts a new session, as after "Fin": nothing of
    // the previous one (question number, drawn set, attempt, score, a
    // question on screen) may point into the new one.
    endQuiz();
    m_questionnaire = std::move(questionnaire);
    nomfich = std::move(file);
    // One blank per question plus one; tirequestion marks position k-1 with 'X' once question k is
    // drawn, and reallocating it here forgets the previous questionnaire's draws.
    qav.assign(static_cast<std::size_t>(m_questionnaire.nq) + 1, ' ');
    ouifichierchoisi = true;
    return outcome(Outcome::Kind::Loaded, 0);
}

void QuizSession::setDelay(double seconds)
{
    // Out-of-range delays are pulled to the bounds: 120 becomes 90 and 2 becomes 5.
    tempsinit = std::clamp(seconds, 5.0, 90.0);
}

Outcome QuizSession::outcome(Outcome::Kind kind, int shownNumber) const
{
    Outcome o;
    o.kind = kind;
    o.shownNumber = shownNumber;
    o.attempt = e;
    o.seconds = seco;
    o.points = note2;
    o.score = note;
    o.asked = q - 1;
    return o;
}

// ---- the questions ------------------------------------------------------------

Outcome QuizSession::nextQuestion()
{
    e = 1;
    const int shown = q; // the status line shows the number before the draw
    // With nq = 10, q rises from 1 to 11 over ten found questions; the next call then returns
    // Finished. While ouitrouve is false, q stays put and the same question comes back.
    if (q < m_questionnaire.nq + 1) {
        if (ouitrouve) ++q;
    } else if (ouitrouve) {
        m_asking = false;
        seco = 0;
        return outcome(Outcome::Kind::Finished, shown);
    }
    posequestion();
    return outcome(Outcome::Kind::Asked, shown);
}

void QuizSession::posequestion()
{
    // When the last question was not found, alea still holds it, so it is asked again without a
    // draw.
    if (ouitrouve) tirequestion();
    note2 = 0;
    // If no draw could be made (nombredonnees ≤ 0 leaves alea at 0), the screen gets an empty
    // Question instead of reading out of range.
    m_current = alea >= 1 && alea <= m_questionnaire.nq ? questionOf(m_questionnaire, alea) : Question{};
    preparereponse();
}

void QuizSession::tirequestion()
{
    const int count = m_questionnaire.nombredonnees;
    if (count <= 0) return;
    auto drawn = [this](int k) { return qav[static_cast<std::size_t>(k) - 1] == 'X'; };
    // A fair draw repeats until it meets an unused number. The bound only
    // guards against a broken generator; walking on to the next free number
    // then still ends the draw.
    long tries = 0;
    do {
        const double r = m_random.next();
        // next() lies in [0, 1), so 1 + count*r truncates to 1 ... count; with count = 5 and r =
        // 0.73 this gives 4.65, so 4. The clamp covers r landing on 1 through rounding.
        alea = static_cast<std::int16_t>(std::clamp(static_cast<int>(1 + count * r), 1, count));
        ouipareil = drawn(alea);
    } while (ouipareil && ++tries < 1'000'000);
    for (int step = 0; ouipareil && step < count; ++step) {
        // Wraps count back to 1: with count = 5, alea 5 becomes 1.
        alea = static_cast<std::int16_t>(alea % count + 1);
        ouipareil = drawn(alea);
    }
    qav[static_cast<std::size_t>(alea) - 1] = 'X';
}

void QuizSession::preparereponse()
{
    reponsedavant.clear();
    seco = static_cast<std::int16_t>(toInt16HalfEven(tempsinit));
    minchrono = true;
    bon = normalise(m_current.answer);
    // One '-' per code point of the normalised answer, with the first code point revealed: "PARIS"
    // gives "P----". An empty answer gives an empty hint and no indexing.
    std::u32string hint(codepointCount(bon), U'-');
    if (!hint.empty()) hint[0] = toCodepoints(bon)[0];
    motindic = fromCodepoints(hint);
    m_asking = true;
    m_found = false;
    m_answerShown = false;
    drawChoiceOrder();
}

// Each time the question is asked its choices come in a new order.
void QuizSession::drawChoiceOrder()
{
    const int count =
        m_current.kind == Question::Kind::Choice ? static_cast<int>(m_current.choices.size()) : 0;
    m_order.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_order[static_cast<std::size_t>(i)] = i;
    // Fisher–Yates shuffle: j is drawn from 0 ... i, and the clamp keeps it in range if next() *
    // (i+1) rounds up to i+1.
    for (int i = count - 1; i > 0; --i) {
        const int j = std::clamp(static_cast<int>(m_random.next() * (i + 1)), 0, i);
        std::swap(m_order[static_cast<std::size_t>(i)], m_order[static_cast<std::size_t>(j)]);
    }
    // Struck choices are reset on every asking, including when a failed question comes back.
    m_struck.assign(static_cast<std::size_t>(count), false);
}

bool QuizSession::open() const
{
    return m_asking && !m_found && !m_answerShown;
}

// ---- answers --------------------------------------------------------------------

Outcome QuizSession::validereponse(const std::string &typed)
{
    if (!m_asking || m_found || m_current.kind != Question::Kind::Typed) return {};
    rep = typed;
    // The comparison is on the raw text before normalisation. reponsedavant is cleared for each
    // question, so an empty first answer is also refused. At expiry (seco ≤ 1), a repeat is
    // validated anyway.
    if (seco > 1 && rep == reponsedavant) return outcome(Outcome::Kind::Refused, q - 1);
    reponsedavant = rep;
    rep = normalise(rep);
    return validate(rep == bon, -1);
}

Outcome QuizSession::choose(int shownPlace)
{
    if (!open() || m_current.kind != Question::Kind::Choice) return {};
    if (shownPlace < 0 || shownPlace >= static_cast<int>(m_order.size())) return {};
    if (m_struck[static_cast<std::size_t>(shownPlace)]) return {};
    // m_order maps a shown place to an index into choices, and index 0 is the right one.
    const bool right = m_order[static_cast<std::size_t>(shownPlace)] == 0;
    if (!right) m_struck[static_cast<std::size_t>(shownPlace)] = true;
    return validate(right, right ? -1 : shownPlace);
}

Outcome QuizSession::validate(bool right, int struckPlace)
{
    Outcome result = right ? reponsejuste() : reponsefausse(struckPlace);
    // note2 is set by reponsejuste or reponsefausse (0 on a wrong answer), so the running score
    // only grows on a right answer.
    note += note2;
    result.score = note;
    return result;
}

Outcome QuizSession::reponsejuste()
{
    minchrono = false;
    // Found at attempt 1 scores 1, at attempt 3 scores 0.333. A question being asked again
    // (ouitrouve false) scores 0 even when found.
    note2 = ouitrouve ? 1.0f / static_cast<float>(e) : 0.0f;
    ouitrouve = true;
    m_found = true;
    return outcome(Outcome::Kind::Right, q - 1);
}

Outcome QuizSession::reponsefausse(int struckPlace)
{
    note2 = 0;
    Outcome result;
    if (m_current.kind == Question::Kind::Typed) {
        const std::u32string right = toCodepoints(bon);
        std::u32string hint = toCodepoints(motindic);
        const int length = static_cast<int>(right.size());
        // Positions an answer too short to have are skipped.
        auto reveal = [&](int position) {
            if (position >= 1 && position <= length && position <= static_cast<int>(hint.size()))
                hint[static_cast<std::size_t>(position) - 1] = right[static_cast<std::size_t>(position) - 1];
        };
        // e is the attempt just failed. After the first failure nothing is revealed; after the
        // second, the last letter ("P---S"); after later ones, a random position from 2 to length.
        if (e == 2) reveal(length);
        if (e > 2) reveal(toInt16HalfEven(2 + (length - 2) * m_random.next()));
        motindic = fromCodepoints(hint);
        std::u32string spaced;
        // Each hint code point is followed by a space: "P---S" becomes "P - - - S ".
        for (char32_t c : hint) {
            spaced += c;
            spaced += U' ';
        }
        motindic2 = fromCodepoints(spaced);
    }
    ++e;
    // With nombressais = 4, the fourth failure takes e to 5. The answer is then shown, and
    // ouitrouve false brings the question back at the next "Suite...".
    if (e > nombressais) {
        ouitrouve = false;
        m_answerShown = true;
        result = outcome(Outcome::Kind::AnswerShown, q - 1);
        result.answer = m_current.kind == Question::Kind::Typed ? bon : m_current.answer;
    } else {
        result = outcome(Outcome::Kind::Wrong, q - 1);
    }
    if (m_current.kind == Question::Kind::Typed) result.hint = motindic2;
    result.struck = struckPlace;
    return result;
}

// ---- countdown --------------------------------------------------------------------

Outcome QuizSession::tick(const std::string &typed)
{
    if (!minchrono) return {}; // a tick queued just before the countdown stopped
    seco = static_cast<std::int16_t>(seco - 1);
    if (seco >= 1) return outcome(Outcome::Kind::Ticked, q - 1);
    // Setting e to nombressais makes the expiry validation the last attempt: a wrong answer leads
    // to AnswerShown, and a right one scores 1/nombressais (0.25).
    minchrono = false;
    e = nombressais;
    Outcome result;
    if (m_current.kind == Question::Kind::Typed)
        result = validereponse(typed);
    else if (open())
        result = validate(false, -1); // no choice made in time: a wrong attempt
    // An answer already found, or no choice left open, still reports the tick, so the window sees
    // the countdown reach 0.
    if (result.kind == Outcome::Kind::None) result = outcome(Outcome::Kind::Ticked, q - 1);
    result.expired = true;
    result.seconds = seco;
    return result;
}

} // namespace enigmo
