// Feeds arbitrary bytes to the questionnaire reader and, when they make a
// playable file, plays a few questions of it with typed answers taken from
// the same bytes; halfway, a questionnaire made of the second half of the
// bytes is loaded over the one in play.
#include "core/questionnaire.h"
#include "core/quizengine.h"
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
    enigmo::QuizEngine engine(random, ",");
    engine.start();
    engine.loadQuestionnaire(load.questionnaire, "/nowhere/fuzz.enq");
    const enigmo::QuestionnaireLoad second = enigmo::parseQuestionnaire(bytes.substr(size / 2));
    for (int step = 0; step < 12 && engine.view().Comsuite.visible; ++step) {
        if (step == 3 && second.ok() && second.questionnaire.nq <= 50)
            engine.loadQuestionnaire(second.questionnaire, "/nowhere/second.enq");
        engine.nextQuestion();
        if (!engine.view().Comvalrep.visible) break;
        engine.editAnswer(std::string(bytes.substr(static_cast<std::size_t>(step) % (size + 1))));
        engine.validereponse();
        engine.editAnswer(engine.state().questionnaire.QuestionStore.back());
        engine.validereponse();
        for (int t = 0; t < 100 && engine.view().minchrono; ++t)
            engine.tick();
    }
    return 0;
}
