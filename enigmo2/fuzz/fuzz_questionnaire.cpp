// Feeds arbitrary bytes to the questionnaire reader and, when they make a
// playable file, plays a few questions of it with typed answers taken from
// the same bytes; halfway, a questionnaire made of the second half of the
// bytes is loaded over the one in play.
#include "core/questionnaire.h"
#include "core/quizsession.h"
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    enigmo::QuestionnaireLoad load = enigmo::parseQuestionnaire(bytes);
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
