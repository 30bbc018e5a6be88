// Feeds arbitrary bytes to the questionnaire reader and, when they make a
// playable file, plays a few questions of it with typed answers taken from
// the same bytes; halfway, a questionnaire made of the second half of the
// bytes is loaded over the one in play. Every answer line is also read as a
// multiple-choice line, and the bytes as a scores file: each score read is
// written as a line that reads back the same.
#include "core/questionnaire.h"
#include "core/quizsession.h"
#include "core/scores.h"
#include "core/text.h"
#include "text/lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FixedRandom final : public enigmo::RandomSource {
  public:
    void reseed() override {}
    double next() override
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t m_state = 42;
};

void require(bool holds)
{
    if (!holds) __builtin_trap();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The choices of every answer line: no "|" and no blank at either end in a
// choice, as many as the bars after the marker plus one (or none when only
// blanks follow it); a file is refused for its choices exactly when one of
// its answer lines has faults.
void checkChoices(std::string_view bytes, const enigmo::QuestionnaireLoad &load)
{
    const std::string text = enigmo::decodeText(bytes);
    const std::vector<std::string_view> lines = text::splitLines(text);
    bool faulty = false;
    int choiceQuestions = 0;
    for (std::size_t answer = 3; answer < lines.size(); answer += 3) {
        const std::string_view line = lines[answer];
        const auto choices = enigmo::parseChoices(line);
        if (!choices) continue;
        ++choiceQuestions;
        for (const std::string &choice : *choices)
            require(choice.find('|') == std::string::npos &&
                    (choice.empty() || (!isBlank(choice.front()) && !isBlank(choice.back()))));
        const auto bars = static_cast<std::size_t>(std::count(line.begin(), line.end(), '|'));
        require(choices->empty() ? bars == 0 : choices->size() == bars + 1);
        const std::vector<std::string> faults = enigmo::choiceFaults(*choices, static_cast<int>(answer / 3));
        const bool playable = choices->size() >= static_cast<std::size_t>(enigmo::kMinChoices) &&
                              choices->size() <= static_cast<std::size_t>(enigmo::kMaxChoices);
        require(playable || !faults.empty());
        faulty = faulty || !faults.empty();
    }
    if (load.ok()) {
        require(!faulty);
        require(enigmo::countChoiceQuestions(load.questionnaire) == choiceQuestions);
    }
    if (load.problem == enigmo::LoadProblem::BadChoices)
        require(faulty && !load.choiceProblems.empty() && load.message == load.choiceProblems.front());
}

// Never throws; every entry read gives a line that reads back the same.
void checkScores(std::string_view bytes)
{
    const std::vector<enigmo::ScoreEntry> entries = enigmo::readScores(bytes);
    for (const enigmo::ScoreEntry &entry : entries) {
        const std::vector<enigmo::ScoreEntry> again = enigmo::readScores(enigmo::scoreLine(entry));
        require(again.size() == 1 && again.front() == entry);
    }
    if (!entries.empty()) {
        const auto best = enigmo::bestScore(entries, entries.back().questionnaire);
        require(best.has_value() && best->score >= entries.back().score);
        (void)enigmo::bestScoreText(*best, ",");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    enigmo::QuestionnaireLoad load = enigmo::parseQuestionnaire(bytes);
    checkScores(bytes);
    if (bytes.size() <= enigmo::kMaxQuestionnaireBytes) checkChoices(bytes, load);
    (void)enigmo::toUpper(enigmo::decodeText(bytes));
    if (!load.ok() || load.questionnaire.nq > 50) return 0;

    FixedRandom random;
    enigmo::QuizSession session(random);
    session.initvaleurs();
    session.initpartie();
    session.loadQuestionnaire(load.questionnaire, "/nowhere/fuzz.enq");
    const enigmo::QuestionnaireLoad second = enigmo::parseQuestionnaire(bytes.substr(size / 2));
    for (int step = 0; step < 12; ++step) {
        if (step == 3 && second.ok() && second.questionnaire.nq <= 50)
            session.loadQuestionnaire(second.questionnaire, "/nowhere/second.enq");
        if (session.nextQuestion().kind != enigmo::Outcome::Kind::Asked) break;
        const std::string typed(bytes.substr(static_cast<std::size_t>(step) % (size + 1)));
        session.validereponse(typed);
        session.validereponse(session.questionnaire().QuestionStore.back());
        session.choose(static_cast<int>(size % 7) - 1);
        session.choose(step % 6);
        for (int t = 0; t < 100 && session.countdownRuns(); ++t)
            session.tick(typed);
    }
    return 0;
}
