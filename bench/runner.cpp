// The runner stage.
//   BM_PooledCoinsSpawnedAndReturned  a custom spawner places 1,000 pooled coins (each with a
//       collider and a pool give-back) and gives them all back, once the pool has grown to
//       hold them, with the heap allocations of a warm round. Target: 0 heap and 0 Bullet
//       allocations a round.
//   BM_RunnerFrame  one frame of the real stage played headless, opened from the main scene's RUN
//       button (so with the pickups the wardrobe stocks): started from its start button, steered by the arrow
//       keys between the coin lanes and round the first two gaps, every spawner, follower and
//       mover at work. No bot plays: the benchmark steers as a player's keys would, so what is
//       counted is the game's own. It falls into the third gap and restarts from the fall's button, again and
//       again; those frames (the fall, the game-over screen, the taps) and the steering are not
//       timed. Counters: the CPU time and the heap and Bullet allocations of a timed frame
//       (every form of operator new counted, the no-throw one a stable sort takes its buffer
//       with included). Target: below 50 us of CPU and 0 heap and 0 Bullet allocations a frame.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "bench/own_folder.hpp"
#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "game/flow/game_manager.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/spawner.hpp"
#include "game/game_setup.hpp"
#include "game/runner/runner.hpp"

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

// ---------------------------------------------------------------- a frame of the run

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kSeed = 7;
constexpr float kLane = 1.1f;  // the coin lanes' x

const engine::World* g_clockWorld = nullptr;
double ClockWorldSeconds() { return g_clockWorld ? g_clockWorld->Time().unscaledTime : 0.0; }

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Where a player who wants coins but not a fall steers at each point of the road: weaving
// between the two coin lanes, right of the first gap, left of the second, and down the middle
// into the third (the stage's lengths: the gaps at z 61, 121 and 179).
float LaneAt(float z) {
    if (z >= 48.0f && z < 68.0f) return kLane;
    if (z >= 108.0f && z < 128.0f) return -kLane;
    if (z >= 160.0f) return 0.0f;
    return (static_cast<int>(z / 12.0f) % 2 == 0) ? -kLane : kLane;
}

// The game's world on a fresh save, with the runner stage loaded as the main scene.
class RunnerPlay {
public:
    explicit RunnerPlay(const std::filesystem::path& data) : _data(data) {
        std::filesystem::remove_all(_data);
        engine::DataFolder::SetOverride(_data);
        engine::Preferences::Shared().DeleteAll();
        engine::Preferences::Shared().Load();
        engine::Publisher::Reset();
        engine::RandomKeys::Seed(kSeed * 0x9E3779B97F4A7C15ull + 1);
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)),
                                ClockWorldSeconds);
        g_clockWorld = &world;
        world.RandomState().Seed(kSeed);
        world.Time().fixedDeltaTime = 0.02f;
        engine::SetUpGameWorld(world);
        world.SetSceneLoader([](engine::World& w, const std::string& path) { return engine::LoadSceneFile(w, path); });
    }
    ~RunnerPlay() {
        g_clockWorld = nullptr;
        engine::Clock::UseRealTime();
        engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }

    bool Open() {
        // From the start screen's RUN button: the wardrobe there stocks the stage's pickups.
        const std::string scene = (engine::Resources::AssetsRoot() / "scenes" / "Main.json").string();
        if (!world.LoadMainScene(scene)) return false;
        // A new player's first start brings up the daily calendar: looked at, closed with its cross.
        Frames(36);
        if (!Tap("CloseDaily")) return false;
        Frames(36);
        if (!Tap("RunBtn")) return false;
        Frames(2);
        _runner = world.FindFirstObjectOfType<Runner>();
        return _runner && Tap("StartButton") && WaitForRun();
    }
    // Steers for the coming frame, outside the timed part.
    void Steer() {
        const glm::vec3 at = _runner->GetTransform().Position();
        const float lane = LaneAt(at.z);
        Hold("right", at.x < lane - 0.15f);
        Hold("left", at.x > lane + 0.15f);
    }
    // Whether the frames now are the run itself (not its fall or the screens after it).
    bool Running() const { return !_runner->Fell() && !_runner->Finished(); }
    // From a fall to the run again, the way a player does: the game-over screen's button.
    bool Restart() {
        Hold("right", false);
        Hold("left", false);
        for (int i = 0; i < 600 && State() != "GameOver"; ++i) world.Step(kFrameTime);
        return Tap("RestartButton") && WaitForRun();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrameTime);
    }
    // Plays on (steering, restarting after each fall) for a while of game time.
    bool Play(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrameTime) {
            if (!Running() && !Restart()) return false;
            Steer();
            world.Step(kFrameTime);
        }
        return true;
    }

    engine::World world;

private:
    std::string State() {
        engine::ActiveWorld inUse(world);
        const auto* manager = GameManager::Instance.Get();
        return manager && manager->CurrentState ? manager->CurrentState->GetName() : "";
    }
    bool WaitForRun() {
        for (int i = 0; i < 120 && State() != "GameInProgress"; ++i) world.Step(kFrameTime);
        return State() == "GameInProgress";
    }
    bool Tap(const std::string& name) {
        engine::SceneObject* button = world.Find(name);
        if (!button) return false;
        const std::optional<glm::vec2> at = engine::WorldPointer::ScreenPointOf(world, *button);
        if (!at) return false;
        engine::Input& input = engine::Input::Of(world);
        input.QueuePointerPress(*at);
        world.Step(kFrameTime);
        input.QueuePointerRelease(*at);
        world.Step(kFrameTime);
        return true;
    }
    void Hold(const char* key, bool down) {
        bool& held = key[0] == 'r' ? _right : _left;
        if (held == down) return;
        engine::Input::Of(world).QueueKey(key, down);
        held = down;
    }

    std::filesystem::path _data;
    Runner* _runner = nullptr;
    bool _left = false;
    bool _right = false;
};

void BM_RunnerFrame(benchmark::State& state) {
    game::RegisterGameComponents();
    if (!game::ReadGameLayerNames()) {
        state.SkipWithError("cannot read the layer names");
        return;
    }
    RunnerPlay play(bench::OwnPath("runner"));
    if (!play.Open()) {
        state.SkipWithError("the runner stage did not start");
        return;
    }
    // Six whole runs, each with its countdown, fall and restart: every pool has grown to what a
    // run needs (two were not always enough for the coin and spark pools).
    if (!play.Play(150.0f)) {
        state.SkipWithError("the run did not restart after its fall");
        return;
    }

    double cpu = 0.0;
    std::size_t allocations = 0;
    std::size_t bulletAllocations = 0;
    for (auto _ : state) {
        if (!play.Running() && !play.Restart()) {
            state.SkipWithError("the run did not restart after its fall");
            break;
        }
        play.Steer();
        const std::size_t heapBefore = bench::HeapAllocations();
        const std::size_t bulletBefore = bench::BulletAllocations();
        const double cpuBefore = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        play.world.Step(kFrameTime);
        const auto end = std::chrono::steady_clock::now();
        cpu += ThreadCpuSeconds() - cpuBefore;
        allocations += bench::HeapAllocations() - heapBefore;
        bulletAllocations += bench::BulletAllocations() - bulletBefore;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / frames;
    state.counters["objects"] = static_cast<double>(play.world.ObjectCount());
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
