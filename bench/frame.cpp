// What a played frame costs: the bot plays the first twelve levels of a new save headless,
// as `bobbin --headless --seed 4 --autoplay 12` does, in this process. Only the game world's
// frames are timed (the bot's solving and the set-up are not). Counters:
//   us_per_frame          the mean frame over the whole run (menus, pop-ins, cuts, wins)
//   busiest_us_per_frame  the mean frame while the level with the most live objects is played
//                         (its state is "GameInProgress"; the level, its object count and its
//                         frames are counters too)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "bench/own_folder.hpp"
#include "engine/app/game_world.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_loader.hpp"
#include "game/game_setup.hpp"

using namespace engine;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kSeed = 4;
constexpr int kLevels = 12;

const World* g_clockWorld = nullptr;
double ClockWorldSeconds() { return g_clockWorld ? g_clockWorld->Time().unscaledTime : 0.0; }

// The frames of one level template while it was on the board.
struct LevelFrames {
    double seconds = 0.0;
    long frames = 0;
    std::size_t objects = 0;  // the most live objects seen during it
};

// The world the program makes for a seeded headless run, with its bot, on a new save.
bool StartRun(World& world, const std::filesystem::path& data, std::string& error) {
    std::filesystem::remove_all(data);
    DataFolder::SetOverride(data);
    Preferences::Shared().DeleteAll();
    Preferences::Shared().Load();
    Publisher::Reset();
    RandomKeys::Seed(kSeed * 0x9E3779B97F4A7C15ull + 1);
    Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)) +
                        std::chrono::milliseconds(kSeed),
                    ClockWorldSeconds);
    g_clockWorld = &world;
    world.RandomState().Seed(kSeed);
    world.Time().fixedDeltaTime = 0.02f;
    SetUpGameWorld(world);
    world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    world.AddSystem<Autopilot>(kLevels);
    const std::string scene = (Resources::AssetsRoot() / "scenes" / "Main.json").string();
    if (!world.LoadMainScene(scene)) {
        error = "cannot load " + scene;
        return false;
    }
    return true;
}

// Whether the level on the board is being played (not its start screen, pop-in or win screen).
bool Playing(World& world) {
    ActiveWorld inUse(world);
    const GameManager* manager = GameManager::Instance.Get();
    return manager && manager->CurrentState && manager->CurrentState->GetName() == "GameInProgress";
}

// The template on the board ("Level3" for "Level3(Clone)"), found once per scene load.
std::string LevelOnBoard(World& world) {
    const LevelLoader* loader = world.FindFirstObjectOfType<LevelLoader>();
    if (!loader || !loader->OpenedLevel()) return {};
    std::string name = loader->OpenedLevel()->Name();
    if (auto clone = name.find("(Clone)"); clone != std::string::npos) name.resize(clone);
    return name;
}

void BM_PlayedFrameTwelveLevelAutoplay(benchmark::State& state) {
    game::RegisterGameComponents();
    Layers::LoadNames(Resources::AssetsRoot() / "layers.json");
    const std::filesystem::path data = bench::OwnPath("frame");

    std::map<std::string, LevelFrames> levels;
    double totalSeconds = 0.0;
    long totalFrames = 0;
    for (auto _ : state) {
        double runSeconds = 0.0;
        {
            World world;
            std::string error;
            if (!StartRun(world, data, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            int seenLoads = -1;
            std::string level;
            while (!world.QuitRequested()) {
                if (world.SceneLoadCount() != seenLoads) {
                    seenLoads = world.SceneLoadCount();
                    level = LevelOnBoard(world);
                }
                const auto start = std::chrono::steady_clock::now();
                world.Step(kFrameTime);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                runSeconds += seconds;
                ++totalFrames;
                if (!level.empty() && Playing(world)) {
                    LevelFrames& frames = levels[level];
                    frames.seconds += seconds;
                    ++frames.frames;
                    frames.objects = std::max(frames.objects, world.ObjectCount());
                }
            }
            if (world.QuitStatus() != 0) state.SkipWithError("the bot did not win its twelve levels");
            g_clockWorld = nullptr;
        }
        totalSeconds += runSeconds;
        state.SetIterationTime(runSeconds);
    }
    Clock::UseRealTime();
    DataFolder::ClearOverride();
    std::filesystem::remove_all(data);
    if (totalFrames == 0) return;

    const LevelFrames* busiest = nullptr;
    std::string busiestName;
    for (const auto& [name, frames] : levels)
        if (!busiest || frames.objects > busiest->objects) {
            busiest = &frames;
            busiestName = name;
        }
    state.counters["frames"] = static_cast<double>(totalFrames) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = totalSeconds * 1e6 / static_cast<double>(totalFrames);
    if (busiest && busiest->frames > 0) {
        state.counters["busiest_us_per_frame"] = busiest->seconds * 1e6 / static_cast<double>(busiest->frames);
        state.counters["busiest_objects"] = static_cast<double>(busiest->objects);
        state.counters["busiest_frames"] = static_cast<double>(busiest->frames) / static_cast<double>(state.iterations());
        state.SetLabel(busiestName);
    }
}
BENCHMARK(BM_PlayedFrameTwelveLevelAutoplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
