// The tween engine with many running float tweens: one frame of them (the
// allocs_per_frame counter must read 0, time_per_tween should not grow with
// the count) and starting them, beside the floor a frame can hope for.
//   BM_TweenFrame  a frame of running float tweens (out-quad, endless yoyo) written straight into
//       their floats; target: within 1.5x of BM_TweenFloorLoop at the same count, 0 allocations.
//   BM_TweenFrameBound  the same, each tween bound to an owner it asks after every step;
//       target: 0 allocations (what it adds to BM_TweenFrame is the owners' look-ups).
//   BM_TweenFrameSetter  the same tweens written through a setter (a lambda); target: within
//       2x of BM_TweenFloorLoop at the same count, 0 allocations.
//   BM_TweenFloorLoop  the floor: a hand-written loop doing the same work over plain records
//       (start, end, duration, elapsed, out-quad, endless yoyo, written through a pointer),
//       with nothing of the engine; no target of its own, the two above are measured
//       against its median in the same run.
//   BM_TweenCreate, BM_TweenCreateSetter  starting that many float tweens on a new system;
//       target: below 5 ms for 64,000.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyos of a few lengths, so every frame has tweens turning round.
float Seconds(int i) { return 0.5f + 0.1f * static_cast<float>(i % 7); }

engine::Tween StartFloatTween(std::vector<float>& values, int i) {
    return engine::Tweens::Float(0.0f, 1.0f, Seconds(i), &values[static_cast<std::size_t>(i)], nullptr)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Tween StartSetterTween(std::vector<float>& values, int i) {
    return engine::Tweens::Float(0.0f, 1.0f, Seconds(i),
                                 [value = &values[static_cast<std::size_t>(i)]](float v) { *value = v; })
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void SetFrameCounters(benchmark::State& state, engine::TweenSystem& tweens, std::size_t allocations) {
    const double count = static_cast<double>(state.range(0));
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["time_per_tween"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Frames of tweens made by `start(values, i)`, after the first one took their start values.
template <class Start>
void RunFrames(benchmark::State& state, Start start) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) start(values, i);
    tweens.Advance(kFrame);

    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state, tweens, bench::HeapAllocations() - before);
}

// Float tweens written straight into their floats: the main case.
void BM_TweenFrame(benchmark::State& state) { RunFrames(state, StartFloatTween); }

// Float tweens written in place and bound to owners: 1,000 objects, each
// tween bound to the next one round the circle, so no two tweens in a row
// share an owner and every step asks after its owner.
void BM_TweenFrameBound(benchmark::State& state) {
    engine::World* world = nullptr;
    std::vector<engine::SceneObject*> owners;
    RunFrames(state, [&](std::vector<float>& values, int i) {
        if (!world) {
            world = &engine::World::Current();
            for (int o = 0; o < 1000; ++o) owners.push_back(world->CreateObject("Owner"));
        }
        return engine::Tweens::Float(0.0f, 1.0f, Seconds(i), &values[static_cast<std::size_t>(i)],
                                     owners[static_cast<std::size_t>(i) % owners.size()])
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

// Float tweens written through a setter, a lambda that takes the float.
void BM_TweenFrameSetter(benchmark::State& state) { RunFrames(state, StartSetterTween); }

// The same work as a frame of BM_TweenFrame, by hand: a record per tween with its
// ends, loop length, clock, direction and float, out-quad, endless yoyo.
struct FloorTween {
    float start = 0.0f;
    float end = 1.0f;
    float duration = 1.0f;
    float elapsed = 0.0f;
    float* out = nullptr;
    bool backward = false;
};

void FloorFrame(std::vector<FloorTween>& tweens, float dt) {
    for (FloorTween& t : tweens) {
        t.elapsed += dt;
        if (t.elapsed >= t.duration) {  // a leg ended: turn round
            t.elapsed -= t.duration;
            t.backward = !t.backward;
        }
        const float fraction = t.elapsed / t.duration;
        const float u = 1.0f - (t.backward ? 1.0f - fraction : fraction);
        *t.out = t.start + (t.end - t.start) * (1.0f - u * u);
    }
}

void BM_TweenFloorLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    std::vector<FloorTween> tweens(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        tweens[at].duration = Seconds(i);
        tweens[at].out = &values[at];
    }
    FloorFrame(tweens, kFrame);
    for (auto _ : state) {
        FloorFrame(tweens, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["time_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Starting `count` tweens on a system with none yet (its pools grow as they would in play).
template <class Start>
void RunCreation(benchmark::State& state, Start start) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->AddSystem<engine::TweenSystem>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) start(values, i);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TweenCreate(benchmark::State& state) { RunCreation(state, StartFloatTween); }
void BM_TweenCreateSetter(benchmark::State& state) { RunCreation(state, StartSetterTween); }

BENCHMARK(BM_TweenFrame)->Arg(10000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrameBound)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrameSetter)->Arg(10000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFloorLoop)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenCreate)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenCreateSetter)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
