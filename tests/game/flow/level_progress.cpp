// The player's level through the screens of the real main scene: the win
// screen's steps move it on from where the player is, and a level from a
// damaged or hand-edited save plays as a level that exists.
#include <climits>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/flow/win_state.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

// Gives the publisher a Tick from the world's own frames, so a test that steps the world with
// Frames drives the reported events too.
class Ticker : public engine::WorldSystem {
public:
    engine::SystemPhase Phase() const override { return engine::SystemPhase::Platform; }
    void BeginFrame(engine::World&) override { engine::Publisher::Tick(); }
};

class LevelProgressTest : public ::testing::Test {
protected:
    // Component types and layer names are in place before a scene is read. The stored preferences
    // are wiped so that nothing an earlier test saved decides how this one starts.
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        engine::Preferences::Shared().DeleteAll();
        world.AddSystem<Ticker>();
        testing_support::SetUpTestWorld(world);
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    }

    // The level goes in through the save file, written before the scene loads, so it takes the
    // same road as a returning player's. A failed ASSERT here leaves only Start, and the test body
    // still runs on.
    void Start(int level) {
        GameData data;
        data.Level = level;
        ASSERT_TRUE(SaveLoadManager::Save(data, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    WinState& ShowWin() {
        GameManager::Instance->SwitchState("Win");
        return *world.FindFirstObjectOfType<WinState>();
    }
    // Read back from the file and not from the manager's memory, so a check on it also proves that
    // the level was written.
    int SavedLevel() { return SaveLoadManager::Load("RV.dat", "/GD")->Level; }
    std::string LevelCaption() { return world.FindFirstObjectOfType<LoadoutState>()->LevelText->text; }

    // Members are destroyed in reverse order: the world goes first, while the layer names,
    // publisher and data folder it ran with are still in place.
    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_F(LevelProgressTest, NextLevelMovesOnFromTheLevelThePlayerIsOn) {
    Start(3);
    // Two levels won through the level-complete step: the player is on level 5 now.
    for (int won = 0; won < 2; ++won) {
        // Each win adds one to the saved level, 3 to 4 to 5, and the two frames after it let the
        // scene reload before the next win.
        ShowWin().ShowLeaderboard(true);
        Frames(2);
    }
    ASSERT_EQ(SavedLevel(), 5);
    // No frame runs between NextLevel and the checks, so the new level must be in memory and in
    // the file by the time the call returns.
    ShowWin().NextLevel();
    EXPECT_EQ(DataManager::Instance()->Level, 6) << "not back to the level the run started on, plus one";
    EXPECT_EQ(SavedLevel(), 6);
    EXPECT_TRUE(GameManager::Instance->IsGameInProgress());

    ShowWin().NextLevel();
    EXPECT_EQ(SavedLevel(), 7);
}

TEST_F(LevelProgressTest, ALevelBelowOneFromTheSavePlaysAsLevelOne) {
    // The capture opens before Start because the warning is raised while the save is being loaded.
    engine::LogCapture log;
    Start(-5);
    EXPECT_EQ(LevelCaption(), "LEVEL 1");
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    // The win counts from the level played, 1, and not from the stored -5, which would have saved
    // -4.
    ShowWin().ShowLeaderboard(true);
    EXPECT_EQ(SavedLevel(), 2);
}

TEST_F(LevelProgressTest, TheLastLevelIsWonForEverWithoutOverflowing) {
    // Adding one to INT_MAX would overflow a signed int, which is undefined. The level is brought
    // down to kMaxLevel on load, and both ways of moving on must then hold it there.
    Start(INT_MAX);
    EXPECT_EQ(LevelCaption(), "LEVEL " + std::to_string(DataManager::kMaxLevel));
    ShowWin().ShowLeaderboard(true);
    Frames(2);
    EXPECT_EQ(SavedLevel(), DataManager::kMaxLevel);
    EXPECT_EQ(LevelCaption(), "LEVEL " + std::to_string(DataManager::kMaxLevel));
    ShowWin().NextLevel();
    EXPECT_EQ(SavedLevel(), DataManager::kMaxLevel);
}

}  // namespace
