// One frame of the tween engine with many running float tweens, and the heap
// allocations that frame makes (the allocs_per_frame counter must read 0).
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

// Every heap allocation of this program goes through here and is counted.
namespace {
std::atomic<std::size_t> g_allocations{0};

void* CountedAllocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = g_allocations.load() - before;

    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_TweenFrame)->Arg(10000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
