// The four screens of the main scene, on the real scene file: the start
// screen, play with its hand, the win screen's steps and the game-over restart.
#include <gtest/gtest.h>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/silent_backend.hpp"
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
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_in_progress_state.hpp"
#include "game/flow/level_loader.hpp"
#include "game/flow/game_over_state.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/flow/win_state.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

class Ticker : public engine::WorldSystem {
public:
    void BeginFrame(engine::World&) override { engine::Publisher::Tick(); }
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        engine::Publisher::Reset();
        engine::DataFolder::SetOverride(testing_support::MakeTempDir());
        engine::Preferences::Shared().DeleteAll();
        world.AddSystem<Ticker>();
        engine::Input::Of(world);
        engine::EventSystem::Of(world);
        world.AddSystem<engine::PhysicsWorld>();
        engine::TweenSystem::Of(world);
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    }
    void TearDown() override {
        engine::DataFolder::ClearOverride();
        engine::Publisher::Reset();
    }

    void Start(int level = 1) {
        GameData data;
        data.Level = level;
        ASSERT_TRUE(SaveLoadManager::Save(data, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    GameManager& Manager() { return *GameManager::Instance; }
    LoadoutState& Loadout() { return *world.FindFirstObjectOfType<LoadoutState>(); }

    engine::World world;
};

TEST_F(ScreensTest, ANewPlayerSeesLevelOneTapToStartAndEverySwitchOn) {
    Start();
    LoadoutState& loadout = Loadout();
    EXPECT_EQ(loadout.LevelText->text, "LEVEL 1");
    EXPECT_EQ(loadout.StartText->text, "Tap to Start");
    EXPECT_TRUE(loadout.SoundButton->IsOn());
    EXPECT_TRUE(loadout.HapticButton->IsOn());
    EXPECT_TRUE(loadout.NotificationButton->IsOn());
    EXPECT_FLOAT_EQ(loadout._mainCanvasImage->color.a, 0.33f);
    EXPECT_FALSE(Manager().IsGameInProgress());
}

TEST_F(ScreensTest, TheMusicLoopsFromTheStartAndTheSoundSettingSilencesIt) {
    Start();
    auto heard = [&] {
        std::vector<std::string> clips;
        for (const auto& voice : engine::AudioSystem::Of(world).Silent()->Audible())
            if (voice.loop) clips.push_back(voice.clip);
        return clips;
    };
    EXPECT_EQ(heard(), std::vector<std::string>{"Music"});
    // The start screen's sound switch, tapped: the music follows the sound setting.
    world.Find("Canvas/Loadout/Settings/SoundSwitch")->GetComponent<engine::Button>()->Click();
    Frames(2);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 0);

    // After a reload the switch names the scene's own copy of the manager, which is gone:
    // the tap still reaches the manager that lives on.
    world.ReloadMainScene();
    Frames(3);
    EXPECT_FALSE(Loadout().SoundButton->IsOn());
    Frames(10);
    world.Find("Canvas/Loadout/Settings/SoundSwitch")->GetComponent<engine::Button>()->Click();
    Frames(2);
    EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 1);
    EXPECT_EQ(heard(), std::vector<std::string>{"Music"});
}

TEST_F(ScreensTest, OnlyAStoredOneShowsASwitchOn) {
    for (int stored : {0, 2, 1}) {
        engine::World again;
        engine::Preferences::Shared().SetInt("HapticsPreference", stored);
        again.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        ASSERT_TRUE(again.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        auto* loadout = again.FindFirstObjectOfType<LoadoutState>();
        EXPECT_EQ(loadout->HapticButton->IsOn(), stored == 1) << "stored " << stored;
        EXPECT_TRUE(loadout->SoundButton->IsOn());
    }
}

TEST_F(ScreensTest, StartHidesTheStartScreenAndPlays) {
    Start();
    LoadoutState& loadout = Loadout();
    loadout.StartGame();
    EXPECT_TRUE(Manager().IsGameInProgress());
    EXPECT_FALSE(loadout.StartZone->ActiveSelf());
    EXPECT_FALSE(loadout.LevelZone->ActiveSelf());
    EXPECT_FALSE(loadout._contactBtn->GetTransform().Parent()->Object()->ActiveSelf());
    EXPECT_FALSE(loadout._settingsBtn->GetTransform().Parent()->Object()->ActiveSelf());
    EXPECT_FLOAT_EQ(loadout._mainCanvasImage->color.a, 0.0f);
}

TEST_F(ScreensTest, CompletingALevelReportsAdvancesSavesAndOpensTheNext) {
    Start(1);
    Loadout().StartGame();
    engine::LogCapture log;
    Manager().SwitchState("Win");
    auto* win = world.FindFirstObjectOfType<WinState>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->LevelComplate->text, "LEVEL 1\nCOMPLETED!");
    EXPECT_TRUE(win->NextLevelButton->Object()->ActiveSelf());
    const int loads = world.SceneLoadCount();
    win->ShowLeaderboard(true);
    EXPECT_FALSE(win->NextLevelButton->Object()->ActiveSelf()) << "hidden before the reload";
    EXPECT_EQ(SoundManager::Instance()->LastLevel, -1);
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Level, 2);
    Frames(2);
    EXPECT_EQ(world.SceneLoadCount(), loads + 1);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL 2");
    EXPECT_EQ(world.FindFirstObjectOfType<LevelLoader>()->OpenedLevel()->Name(), "Level1(Clone)");
    std::vector<std::string> events;
    for (const auto& e : engine::Publisher::Events()) events.push_back(e.name + " " + std::to_string(e.level));
    EXPECT_EQ(events, (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2"}));
}

TEST_F(ScreensTest, WinRestartReplaysTheSameLevelAndTemplate) {
    Start(1);
    Manager().SwitchState("Win");
    world.FindFirstObjectOfType<WinState>()->Restart();
    Frames(2);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL 1");
    EXPECT_EQ(SoundManager::Instance()->LastLevel, 0);
    EXPECT_EQ(engine::Publisher::Events().size(), 1u) << "no report and no second start";
}

TEST_F(ScreensTest, GameOverRestartPlaysOnWithoutAReload) {
    Start(1);
    Loadout().StartGame();
    Manager().SwitchState("GameOver");
    const int loads = world.SceneLoadCount();
    static_cast<GameOverState*>(Manager().FindState("GameOver"))->Restart();
    Frames(2);
    EXPECT_TRUE(Manager().IsGameInProgress());
    EXPECT_EQ(world.SceneLoadCount(), loads);
    EXPECT_EQ(engine::Publisher::Events().size(), 1u);
}

TEST_F(ScreensTest, TheHandShowsWhilePressedAndFollowsThePointer) {
    Start(1);
    Loadout().StartGame();
    auto* play = world.FindFirstObjectOfType<GameInProgressState>();
    engine::SceneObject* hand = play->_handImage.Get();
    engine::Input& input = engine::Input::Of(world);
    EXPECT_FALSE(hand->ActiveSelf());
    input.QueuePointerPress({100, 200});
    Frames(1);
    EXPECT_TRUE(hand->ActiveSelf());
    input.QueuePointerMove({300, 400});
    Frames(1);
    EXPECT_FLOAT_EQ(hand->GetTransform().Position().x, 300.0f);
    EXPECT_FLOAT_EQ(hand->GetTransform().Position().y, 400.0f);
    input.QueuePointerRelease({300, 400});
    Frames(1);
    EXPECT_FALSE(hand->ActiveSelf());

    play->_showHandAlways = true;
    input.QueuePointerMove({50, 60});
    Frames(1);
    EXPECT_FLOAT_EQ(hand->GetTransform().Position().x, 50.0f) << "always shown: it follows without a press";
    input.QueuePointerPress({50, 60});
    Frames(1);
    EXPECT_FALSE(hand->GetTransform().GetChild(0)->Object()->ActiveSelf());
    EXPECT_TRUE(hand->GetTransform().GetChild(1)->Object()->ActiveSelf());
}

}  // namespace
