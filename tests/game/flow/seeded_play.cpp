// A seed decides the game's draws whatever tools ran first: the bot solves every
// level in worlds of its own before the game starts, and the real main scene then
// opens the same level template and pops in the same board as a run without it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/level_loader.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_solver.hpp"
#include "tests/support/recorder.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Board {
    std::string level;      // the template the level loader opened
    std::uint64_t hash = 0; // every active object's name, position and scale
};

// FNV-1a over the active objects, depth first, positions and scales to a thousandth.
std::uint64_t BoardHash(const engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<std::uint64_t>(v) >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    world.FindObject([&](const engine::SceneObject& object) {
        for (char c : object.Name()) mix(c);
        const glm::vec3 p = object.GetTransform().Position();
        const glm::vec3 s = object.GetTransform().LocalScale();
        for (int i = 0; i < 3; ++i) mix(std::lround(p[i] * 1000.0f));
        for (int i = 0; i < 3; ++i) mix(std::lround(s[i] * 1000.0f));
        return false;
    });
    return h;
}

class PublisherTicker : public engine::WorldSystem {
public:
    void BeginFrame(engine::World&) override { engine::Publisher::Tick(); }
};

class SeededPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        engine::Publisher::Reset();
        // As in a seeded run: the wall clock (which picks the random levels) starts at a fixed moment.
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)),
                                [] { return 0.0; });
    }
    void TearDown() override {
        engine::Clock::UseRealTime();
        engine::DataFolder::ClearOverride();
        engine::Publisher::Reset();
    }

    // A new player's save at `level`, the game seeded with `seed`, and the board a quarter
    // of a second into the level's pop-in; with `presolve`, the bot's solving comes first.
    Board Play(int level, std::int32_t seed, bool presolve) {
        engine::DataFolder::SetOverride(testing_support::MakeTempDir());
        engine::Preferences::Shared().DeleteAll();
        GameData data;
        data.Level = level;
        EXPECT_TRUE(SaveLoadManager::Save(data, "RV.dat", "/GD"));

        engine::Publisher::Reset();
        engine::World world;
        world.AddSystem<PublisherTicker>();
        engine::Input::Of(world);
        engine::EventSystem::Of(world);
        world.AddSystem<engine::PhysicsWorld>();
        engine::TweenSystem::Of(world);
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        engine::Random::InitState(seed);
        if (presolve)
            for (int index = 0; index <= 9; ++index) SolveLevel("Level" + std::to_string(index));
        EXPECT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        for (int i = 0; i < 15; ++i) world.Step(kFrame);

        Board board;
        if (const auto* loader = world.FindFirstObjectOfType<LevelLoader>(); loader && loader->OpenedLevel())
            board.level = loader->OpenedLevel()->Name();
        board.hash = BoardHash(world);
        return board;
    }
};

TEST_F(SeededPlayTest, TheBotsSolvingBeforehandChangesNeitherTheLevelNorTheBoard) {
    struct Case {
        int level;
        std::int32_t seed;
    };
    // Levels played in order, and one from the random range after level 10.
    for (const Case& c : {Case{1, 4}, Case{7, 9}, Case{12, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(c.seed));
        const Board plain = Play(c.level, c.seed, false);
        const Board afterSolving = Play(c.level, c.seed, true);
        ASSERT_FALSE(plain.level.empty());
        EXPECT_EQ(afterSolving.level, plain.level);
        EXPECT_EQ(afterSolving.hash, plain.hash);
    }
}

TEST_F(SeededPlayTest, AnotherSeedPopsInAnotherBoard) {
    // The board hash sees the seed at all: otherwise the test above could not fail.
    EXPECT_NE(Play(1, 4, false).hash, Play(1, 5, false).hash);
}

}  // namespace
