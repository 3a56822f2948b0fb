// What a new world pays to build the hardest shipped level's template (and the piece
// templates it is made of): with every file read and parsed again, as each solver world
// once did, and with the documents the process already holds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/data/resources.hpp"
#include "game/game_setup.hpp"

namespace {

void BM_LoadLevelTemplateInFreshWorld(benchmark::State& state) {
    game::RegisterGameComponents();
    game::ReadGameLayerNames();
    const bool shared = state.range(0) != 0;
    for (auto _ : state) {
        if (!shared) engine::DocumentCache::Clear();
        engine::World world;
        std::string error;
        engine::SceneObject* level = engine::Resources::LoadTemplate(world, "Level8", &error);
        if (!level) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LoadLevelTemplateInFreshWorld)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
