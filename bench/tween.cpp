// One frame of the tween engine with many running float tweens, and the heap
// allocations that frame makes (the allocs_per_frame counter must read 0).
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        // Endless yoyos of a few lengths, so every frame has tweens turning round.
        engine::Tweens::Float(0.0f, 1.0f, 0.5f + 0.1f * static_cast<float>(i % 7),
                              [value = &values[static_cast<std::size_t>(i)]](float v) { *value = v; })
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    tweens.Advance(kFrame);  // every tween has taken its start values

    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = bench::HeapAllocations() - before;

    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_TweenFrame)->Arg(10000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
