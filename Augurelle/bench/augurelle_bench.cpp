// In-process timings of the chart and of its interpretation texts, for a
// person typed as in the main window and the shipped ephemeris files; of
// the place atlas, read and searched.
#include "astro/aspects.h"
#include "astro/chart.h"
#include "astro/ephemeris.h"
#include "atlas/atlas.h"
#include "interpretation/interpretation.h"
#include "records/recordstore.h"
#include "study/studyinput.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace augurelle;

const std::string kHouseSystem = "Placidus";

struct OpenedEphemeris {
    std::unique_ptr<FileStore> sun, planets;
    std::string error;
    Ephemeris files() const { return {sun.get(), planets.get()}; }
};

OpenedEphemeris openShippedFiles()
{
    const std::filesystem::path resources = AUGURELLE_RESOURCES;
    OpenedEphemeris opened;
    opened.sun = FileStore::open(resources / "Soleil.pdb", FileStore::Mode::ReadOnly, opened.error);
    if (opened.sun)
        opened.planets = FileStore::open(resources / "Planet.pdb", FileStore::Mode::ReadOnly, opened.error);
    return opened;
}

// Dupont Marie, born in Paris on 12 March 1950 at 14 h 30, prepared as the
// main window prepares the person it studies.
std::optional<StudyInput> typedPerson(std::string &error)
{
    const PersonFields fields{"Dupont", "Marie", "Paris", "48,52", "-2,20", "12/03/1950", "14,30"};
    StudyInput input;
    if (const auto fault = ReadFields(fields, input)) {
        error = fault->message;
        return std::nullopt;
    }
    Affichage(input);
    return input;
}

// The whole chart: the twelve points with their signs and houses, the
// angles and house cusps, and the aspects between every pair of points.
struct ComputedChart {
    ChartResult chart;
    std::vector<PairAspect> aspects;
};

ComputedChart computeChart(const StudyInput &input, const Ephemeris &files)
{
    ComputedChart computed{ComputeRequestedChart(input, kHouseSystem, files), {}};
    if (!computed.chart.ok()) return computed;
    const AspectPoints points = AspectPointsOf(computed.chart.state);
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            if (auto aspect = AspectOfPair(points, i, j)) computed.aspects.push_back(std::move(*aspect));
    return computed;
}

void ChartComputed(benchmark::State &state)
{
    const OpenedEphemeris opened = openShippedFiles();
    if (!opened.sun || !opened.planets) return state.SkipWithError(opened.error.c_str());
    std::string error;
    const auto input = typedPerson(error);
    if (!input) return state.SkipWithError(error.c_str());
    const ComputedChart first = computeChart(*input, opened.files());
    if (!first.chart.ok()) return state.SkipWithError(first.chart.error.c_str());

    for (auto _ : state) {
        ComputedChart computed = computeChart(*input, opened.files());
        benchmark::DoNotOptimize(computed);
    }
}

void InterpretationTexts(benchmark::State &state)
{
    const OpenedEphemeris opened = openShippedFiles();
    if (!opened.sun || !opened.planets) return state.SkipWithError(opened.error.c_str());
    std::string error;
    const auto input = typedPerson(error);
    if (!input) return state.SkipWithError(error.c_str());
    const ChartResult chart = ComputeRequestedChart(*input, kHouseSystem, opened.files());
    if (!chart.ok()) return state.SkipWithError(chart.error.c_str());
    // The tables compiled into the program are read at their first use, once
    // for the whole run: the window's texts come after that.
    if (ThemeText(chart.state).empty() || HousesAndAspectsText(chart.state).empty())
        return state.SkipWithError("no interpretation text for the chart");

    for (auto _ : state) {
        std::string theme = ThemeText(chart.state);
        std::string housesAndAspects = HousesAndAspectsText(chart.state);
        benchmark::DoNotOptimize(theme);
        benchmark::DoNotOptimize(housesAndAspects);
    }
}

// The built-in atlas decompressed and made ready for the search, as on its
// first use.
void AtlasLoaded(benchmark::State &state)
{
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Atlas> atlas = Atlas::FromBytes(BuiltInAtlasBytes(), error);
        if (!atlas) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(atlas);
    }
}

// One place searched in the whole atlas, in turn each of what people type:
// a town, a saint's name, the first letters as they are typed, a name in
// two words, nothing that exists. Each goes through every place's names.
void AtlasSearched(benchmark::State &state)
{
    std::string error;
    const Atlas *atlas = BuiltInAtlas(error);
    if (!atlas) return state.SkipWithError(error.c_str());
    const std::string_view queries[] = {"Paris", "saint etienne", "Lon", "St", "New York", "zzz"};
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<PlaceMatch> matches = atlas->Search(queries[next++ % std::size(queries)]);
        benchmark::DoNotOptimize(matches);
    }
}

} // namespace

BENCHMARK(ChartComputed)->Name("augurelle/chart_computed")->Unit(benchmark::kMicrosecond);
BENCHMARK(InterpretationTexts)->Name("augurelle/interpretation_texts")->Unit(benchmark::kMicrosecond);
BENCHMARK(AtlasLoaded)->Name("augurelle/atlas_loaded")->Unit(benchmark::kMillisecond);
BENCHMARK(AtlasSearched)->Name("augurelle/atlas_searched")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
