// In-process timing of the questionnaire loader on the largest
// questionnaire the quiz takes, written as the shipped ones are
// (Windows-1252, CR LF, a picture line that is sometimes empty).
#include "core/questionnaire.h"
#include "encoding/encoding.h"
#include "testing/tempfolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::string largestQuestionnaire()
{
    std::string text = "Culture générale : questions de révision (réponses sans article)\r\n";
    for (int k = 1; k <= enigmo::kMaxQuestions; ++k) {
        const std::string n = std::to_string(k);
        text += k % 3 == 0 ? "" : "images/question_" + n + ".svg";
        text += "\r\n";
        text += "Question n° " + n +
                " : quelle ville française, célèbre pour son château, est signalée ici ?\r\n";
        text += "Réponse " + n + "\r\n";
    }
    return encoding::utf8ToCp1252(text).bytes;
}

void QuestionsLoaded(benchmark::State &state)
{
    const TempFolder folder("enigmo2-bench");
    const std::filesystem::path file = folder.write("revision.enq", largestQuestionnaire());
    const enigmo::QuestionnaireLoad first = enigmo::chargefichier(file);
    if (!first.ok()) return state.SkipWithError(first.message.c_str());
    if (first.questionnaire.nq != enigmo::kMaxQuestions)
        return state.SkipWithError("not every question was read");

    for (auto _ : state) {
        enigmo::QuestionnaireLoad load = enigmo::chargefichier(file);
        benchmark::DoNotOptimize(load);
    }
}

} // namespace

BENCHMARK(QuestionsLoaded)->Name("enigmo2/questions_32767_loaded")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
