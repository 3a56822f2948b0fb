// Physics costs that matter for a frame: a burst of ray casts against a level
// (pointer picking, aiming), and one physics step with many moving triggers
// (scissors and rope pieces animated by tweens), with the heap allocations that
// step makes once warmed up (allocs_per_step and bullet_allocs_per_step must read 0);
// and what a new physics world costs (the solver makes one per replay) with the
// bytes Bullet reserves for its pair pools, as the game sizes them and at Bullet's default.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;

namespace {

// About forty colliders: a floor, four walls, and boxes, balls, pills and a few triggers about the room.
void BuildLevel(World& world) {
    auto box = [&](glm::vec3 position, glm::vec3 size, bool trigger = false) {
        SceneObject* object = world.CreateObject("Box");
        object->GetTransform().SetPosition(position);
        auto* collider = object->AddComponent<BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
    };
    box({0, -0.5f, 0}, {20, 1, 20});
    box({-10, 2, 0}, {1, 4, 20});
    box({10, 2, 0}, {1, 4, 20});
    box({0, 2, -10}, {20, 4, 1});
    box({0, 2, 10}, {20, 4, 1});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-8.0f, 8.0f);
    for (int i = 0; i < 35; ++i) {
        const glm::vec3 position(spot(random), 0.5f + std::abs(spot(random)) * 0.2f, spot(random));
        SceneObject* object = world.CreateObject("Prop");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalEulerAngles({0, spot(random) * 20.0f, 0});
        switch (i % 4) {
            case 0: object->AddComponent<BoxCollider>()->size = {1, 1, 1}; break;
            case 1: object->AddComponent<SphereCollider>()->radius = 0.6f; break;
            case 2: object->AddComponent<CapsuleCollider>(); break;
            default: object->AddComponent<BoxCollider>()->isTrigger = true; break;
        }
    }
}

void BM_ThousandRayCastsAgainstALevel(benchmark::State& state) {
    World world;
    auto& physics = world.AddSystem<PhysicsWorld>();
    BuildLevel(world);
    world.Step(0.02f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spot(-9.0f, 9.0f);
    std::vector<glm::vec3> targets(1000);
    for (glm::vec3& target : targets) target = {spot(random), 0.0f, spot(random)};
    const glm::vec3 eye(0, 12, -14);  // a camera above and behind the level

    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& target : targets)
            if (physics.RayCast(eye, target - eye, 100.0f)) ++hits;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(targets.size()));
}
BENCHMARK(BM_ThousandRayCastsAgainstALevel)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWithMovingTriggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    // Far more pairs at once than a level has: pools big enough that Bullet never reaches for the heap.
    auto& physics = world.AddSystem<PhysicsWorld>(PhysicsSettings{1024});
    BuildLevel(world);
    std::vector<Transform*> movers;
    for (int i = 0; i < count; ++i) {
        SceneObject* object = world.CreateObject("Blade");
        auto* collider = i % 2 ? static_cast<Collider*>(object->AddComponent<BoxCollider>())
                               : static_cast<Collider*>(object->AddComponent<SphereCollider>());
        collider->isTrigger = true;
        object->GetTransform().SetLocalScale(glm::vec3(0.3f));
        movers.push_back(&object->GetTransform());
    }
    // Each trigger circles its own spot, so pairs start and end all the time.
    auto place = [&](float t) {
        for (int i = 0; i < count; ++i) {
            const float phase = static_cast<float>(i) * 0.37f;
            const float ring = 1.0f + static_cast<float>(i % 8);
            movers[static_cast<std::size_t>(i)]->SetPosition(
                {ring * std::cos(t + phase), 0.5f + 0.3f * std::sin(t * 2 + phase), ring * std::sin(t + phase)});
        }
    };
    // One whole turn first: the triggers then only meet again as they met before,
    // so every list and table the step keeps has reached its largest size.
    constexpr float kStep = 0.02f;
    constexpr int kStepsPerTurn = 315;  // 2 pi seconds
    float t = 0;
    for (int i = 0; i <= kStepsPerTurn; ++i, t += kStep) {
        place(t);
        physics.PhysicsStep(world, kStep);
    }

    std::size_t heap = 0;
    std::size_t bullet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t += kStep;
        place(t);
        state.ResumeTiming();
        const std::size_t heapBefore = bench::HeapAllocations();
        const std::size_t bulletBefore = bench::BulletAllocations();
        physics.PhysicsStep(world, kStep);
        heap += bench::HeapAllocations() - heapBefore;
        bullet += bench::BulletAllocations() - bulletBefore;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(heap) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bullet) / steps;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepWithMovingTriggers)->Arg(500)->Unit(benchmark::kMicrosecond);

// A world with its physics and the level's colliders, stepped once and let go: Arg is the pair
// pool size (the game's PhysicsSettings, then Bullet's own default).
void BM_NewPhysicsWorldWithALevel(benchmark::State& state) {
    const int pool = static_cast<int>(state.range(0));
    std::size_t reserved = 0;
    for (auto _ : state) {
        World world;
        auto& physics = world.AddSystem<PhysicsWorld>(PhysicsSettings{pool});
        BuildLevel(world);
        physics.PhysicsStep(world, 0.02f);
        reserved = physics.PairPoolBytes();
    }
    state.counters["pair_pool_kb"] = static_cast<double>(reserved) / 1024.0;
    state.SetLabel(pool == PhysicsSettings{}.pairPoolSize ? "the game's pools" : "Bullet's default pools");
}
BENCHMARK(BM_NewPhysicsWorldWithALevel)->Arg(PhysicsSettings{}.pairPoolSize)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
