// The runner's pooled pieces: a custom spawner placing 1,000 pooled coins (each
// with a collider and a pool give-back) and giving them all back, once the pool
// has grown to hold them, with the heap allocations of a warm round.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/spawner.hpp"
#include "game/game_setup.hpp"

namespace {

using Halvane::Scripts::Pooling::PoolableObject;
using Halvane::Scripts::Spawner::PoolSettings;
using Halvane::Scripts::Spawner::Spawner;
using Halvane::Scripts::Spawner::SpawnerType;

constexpr int kCoins = 1000;

void BM_PooledCoinsSpawnedAndReturned(benchmark::State& state) {
    game::RegisterGameComponents();
    engine::World world;
    world.AddSystem<engine::PhysicsWorld>();
    engine::ActiveWorld inUse(world);
    engine::SceneObject* coin = world.CreateTemplateObject("Coin");
    coin->AddComponent<engine::SphereCollider>()->isTrigger = true;
    coin->AddComponent<PoolableObject>();
    engine::SceneObject* object = world.CreateObject("CoinSpawner");
    object->SetActive(false);
    auto* spawner = object->AddComponent<Spawner>();
    spawner->Type = SpawnerType::Custom;
    PoolSettings entry;
    entry.EntityToPool = coin;
    spawner->Pools.push_back(entry);
    object->SetActive(true);
    world.Step(1.0f / 60.0f);  // the copies resolve their pool before their first frame

    std::vector<engine::SceneObject*> out;
    out.reserve(kCoins);
    auto round = [&] {
        for (int i = 0; i < kCoins; ++i) out.push_back(spawner->Spawn({0.0f, 0.0f, static_cast<float>(i)}));
        world.Step(1.0f / 60.0f);
        for (engine::SceneObject* copy : out) copy->GetComponent<PoolableObject>()->Destroy();
        out.clear();
        world.Step(1.0f / 60.0f);
    };
    round();  // grows the pool to a thousand
    const std::size_t before = bench::HeapAllocations();
    const std::size_t bulletBefore = bench::BulletAllocations();
    for (auto _ : state) round();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_round"] = static_cast<double>(bench::HeapAllocations() - before) / iterations;
    state.counters["bullet_allocs_per_round"] = static_cast<double>(bench::BulletAllocations() - bulletBefore) / iterations;
    state.SetItemsProcessed(state.iterations() * kCoins);
}
BENCHMARK(BM_PooledCoinsSpawnedAndReturned)->Unit(benchmark::kMicrosecond);

}  // namespace
