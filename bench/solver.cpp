// The level solver on the hardest shipped level: how many seconds of game time the
// real headless game simulates per second of wall time on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/resources.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_solver.hpp"

namespace {

// Level8 has the most states and the most simulated time of the shipped levels.
void BM_SolveHardestLevel(benchmark::State& state) {
    game::RegisterGameComponents();
    game::ReadGameLayerNames();
    std::string error;
    const nlohmann::json document = ReadLevelDocument("Level8", &error);
    if (document.is_null()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double simulated = 0.0;
    for (auto _ : state) {
        LevelSolution solution = SolveLevel(document, "Level8");
        benchmark::DoNotOptimize(solution.fewestTaps);
        simulated += solution.simulatedSeconds;
    }
    state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveHardestLevel)->Unit(benchmark::kMillisecond);

// The shipped levels that came from the level generator (those with a .origin file beside
// them), one after another as bobbin-solve proves them: ten of them, whose whole proof is
// meant to take under 0.8 s on one core.
void BM_SolveGeneratedLevels(benchmark::State& state) {
    game::RegisterGameComponents();
    game::ReadGameLayerNames();
    const std::filesystem::path resources = engine::Resources::AssetsRoot() / "resources";
    std::vector<nlohmann::json> documents;
    std::vector<std::string> names;
    for (int level = 0; std::filesystem::exists(resources / ("Level" + std::to_string(level) + ".json")); ++level) {
        const std::string name = "Level" + std::to_string(level);
        if (!std::filesystem::exists(resources / (name + ".origin"))) continue;
        std::string error;
        documents.push_back(ReadLevelDocument(name, &error));
        names.push_back(name);
        if (documents.back().is_null()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    double simulated = 0.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < documents.size(); ++i) {
            LevelSolution solution = SolveLevel(documents[i], names[i]);
            benchmark::DoNotOptimize(solution.fewestTaps);
            simulated += solution.simulatedSeconds;
        }
    }
    state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveGeneratedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
