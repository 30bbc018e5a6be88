// Feeds arbitrary bytes to the questionnaire reader and, when they make a
// playable file, plays a few questions of it with typed answers taken from
// the same bytes.
#include "questionnaire.h"
#include "quizengine.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FixedRandom final : public enigmo::RandomSource {
public:
    void reseed() override {}
    double next() override
    {
        m_value = m_value * 0.61803398875 + 0.1;
        m_value -= static_cast<int>(m_value);
        return m_value;
    }

private:
    double m_value = 0.3;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    enigmo::QuestionnaireLoad load = enigmo::parseQuestionnaire(bytes);
    (void)enigmo::toUpper(enigmo::decodeText(bytes));
    if (!load.ok() || load.questionnaire.nq > 50)
        return 0;

    FixedRandom random;
    enigmo::QuizEngine engine(random, ",");
    engine.start();
    engine.loadQuestionnaire(load.questionnaire, "/nowhere/fuzz.enq");
    for (int step = 0; step < 40 && engine.view().Comsuite.visible; ++step) {
        engine.nextQuestion();
        if (!engine.view().Comvalrep.visible)
            break;
        engine.editAnswer(std::string(bytes.substr(static_cast<std::size_t>(step) % (size + 1))));
        engine.validereponse();
        engine.editAnswer(engine.state().questionnaire.QuestionStore.back());
        engine.validereponse();
        for (int t = 0; t < 100 && engine.view().minchrono; ++t)
            engine.tick();
    }
    return 0;
}
