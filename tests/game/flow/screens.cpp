// The four screens of the main scene, on the real scene file: the start
// screen and its settings panel, play with its level caption and hand, the win
// screen's steps (the player's level moving on from where the player is, and
// staying in range) and the game-over restart. Controls are pressed where a
// finger presses them, at their place on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

#include "engine/app/game_world.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_label.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_in_progress_state.hpp"
#include "game/flow/level_loader.hpp"
#include "game/flow/game_over_state.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/flow/win_state.hpp"
#include "game/game_setup.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"
#include "tests/support/test_world.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

// The clips the player hears looping (the music).
std::vector<std::string> LoopsHeardIn(engine::World& world) {
    std::vector<std::string> clips;
    // One entry is kept for each looping voice, duplicates included, so two copies of the music
    // playing at once would fail a comparison with a single "Music".
    for (const auto& voice : engine::AudioSystem::Of(world).Silent()->Audible())
        if (voice.loop) clips.push_back(voice.clip);
    return clips;
}

// Each test gets its own fixture, and so its own world. Start loads the main scene, Frames moves
// time on, the tap helpers press controls, and the small accessors look up the live objects. The
// helpers that use ASSERT_ macros return void because those macros leave the function with a plain
// return.
class ScreensTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a world
    // that wasn't set up.
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
    }
    // A start of the main scene with the player on `level`; the calendar that a player's first
    // start of the day brings up is closed, as a player closes it, unless `closeCalendar` is off.
    void Start(int level = 1, bool closeCalendar = true) {
        ASSERT_TRUE(testing_support::StartMainScene(world, level, closeCalendar));
    }
    void Frames(int n) {
        // The step is fixed at a sixtieth of a second, so a frame count is also a stretch of game
        // time: Frames(10) is about 0.17 s and Frames(40) about 0.67 s.
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    GameManager& Manager() { return *GameManager::Instance; }
    // Looked up on each call because a reload of the main scene brings a new LoadoutState. A
    // reference kept from before a reload must not be used after it. The result is dereferenced at
    // once, so the scene has to be loaded first.
    LoadoutState& Loadout() { return *world.FindFirstObjectOfType<LoadoutState>(); }
    engine::SceneObject* SettingsPanel() { return Loadout()._settingsPanel.Get(); }

    void TapAt(glm::vec2 at) { testing_support::TapAt(world, at); }
    // A tap where a finger reaches the first active object of that name.
    void TapOn(const std::string& name) { ASSERT_TRUE(testing_support::TapOn(world, name)); }
    // Taps a settings switch in the panel the gear opens, and lets its handle arrive.
    void TapSwitch(const std::string& name) {
        // The gear toggles the panel, so it is tapped only when the panel is closed; with the
        // panel already open the tap would close it and take the switch away.
        if (!SettingsPanel()->ActiveSelf()) TapOn("SettingsBtn");
        ASSERT_TRUE(SettingsPanel()->ActiveInHierarchy());
        TapOn(name);
        Frames(10);
    }
    std::vector<std::string> LoopsHeard() { return LoopsHeardIn(world); }
    // Switches to the win state from whatever state is current, then returns the scene's WinState.
    // Tests call it again for each win, since the reload that may follow a win replaces that
    // object.
    WinState& ShowWin() {
        Manager().SwitchState("Win");
        return *world.FindFirstObjectOfType<WinState>();
    }
    // Reads the level back through SaveLoadManager instead of asking DataManager, so a level that
    // moved on in memory but was not saved is noticed.
    int SavedLevel() { return SaveLoadManager::Load("RV.dat", "/GD")->Level; }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    // Declared last and therefore destroyed first: the world goes while the scoped layer names,
    // publisher, haptics and data folder above are still in place.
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
    // The canvas image is partly opaque behind the start screen; StartGame takes its alpha to 0,
    // which StartHidesTheStartScreenAndPlays checks.
    EXPECT_FLOAT_EQ(loadout._mainCanvasImage->color.a, 0.33f);
    EXPECT_FALSE(Manager().IsGameInProgress());
}

TEST_F(ScreensTest, TheMusicLoopsFromTheStartAndTheSoundSwitchSilencesIt) {
    Start();
    EXPECT_EQ(LoopsHeard(), std::vector<std::string>{"Music"});
    TapSwitch("SoundSwitch");
    EXPECT_TRUE(LoopsHeard().empty());
    // The fallback is 1, so reading 0 proves that the tap stored the setting; a missing key would
    // read as on.
    EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 0);

    // After a reload the switch's binding names the scene's own copy of the manager, which is
    // gone: the tap still reaches the manager that lives on.
    world.ReloadMainScene();
    Frames(3);
    EXPECT_FALSE(Loadout().SoundButton->IsOn());
    // Ten more frames after the reload give the music time to start, so the silence checked next
    // is not just a look taken too early.
    Frames(10);
    EXPECT_TRUE(LoopsHeard().empty());
    TapSwitch("SoundSwitch");
    // The key held 0 until this tap, so the 1 comes from the switch and not from the fallback.
    EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 1);
    EXPECT_EQ(LoopsHeard(), std::vector<std::string>{"Music"});
}

// Each settings switch as a player finds it: the gear opens the panel, a tap on the switch flips
// it, and the stored setting, the handle and what the setting drives all follow, also after a
// reload of the main scene; a second tap turns it back on.
struct SettingSwitch {
    const char* name;
    // A pointer to member, not to an object: it is applied to whichever LoadoutState is in the
    // scene at the time, so the same case works before and after the reload.
    engine::Ref<Switch> LoadoutState::*field;
    const char* key;
    bool (*applied)(engine::World&);  // what the setting drives is on
};

// gtest finds PrintTo by argument-dependent lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const SettingSwitch& c, std::ostream* out) { *out << c.name; }

// ScreensTest is a plain fixture, so WithParamInterface is what adds GetParam here while SetUp and
// the helpers are inherited unchanged.
class SettingsSwitchTest : public ScreensTest, public ::testing::WithParamInterface<SettingSwitch> {};

TEST_P(SettingsSwitchTest, FlipsItsSettingWhereverItIsTapped) {
    const SettingSwitch& c = GetParam();
    Start();
    // Compares every place the setting shows with one expected value: the switch, the slider, the
    // handle's sprite, the stored preference and what the setting drives. It looks the control up
    // afresh each time, so it can be called on both sides of the reload.
    auto expectShown = [&](bool on) {
        Switch* control = (Loadout().*c.field).Get();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Object()->Name(), c.name);
        EXPECT_EQ(control->IsOn(), on);
        EXPECT_FLOAT_EQ(control->GetComponent<engine::Slider>()->Value(), on ? 1.0f : 0.0f);
        const engine::Transform& area = *control->GetTransform().GetChild(0);  // the knob slides in it
        EXPECT_EQ(area.GetChild(0)->Object()->GetComponent<engine::Image>()->sprite, on ? "SwitchOn" : "SwitchOff");
        // The fallback of -1 matches neither state, so the key must really be stored, even at the
        // first check, when no switch has been tapped yet.
        EXPECT_EQ(engine::Preferences::Shared().GetInt(c.key, -1), on ? 1 : 0);
        EXPECT_EQ(c.applied(world), on);
    };
    expectShown(true);
    TapSwitch(c.name);
    expectShown(false);
    EXPECT_EQ(Manager().CurrentState->GetName(), "Loadout") << "the tap did not start the game";

    world.ReloadMainScene();
    Frames(3);
    expectShown(false);
    TapSwitch(c.name);
    expectShown(true);
}

// Needs both the manager's flag and a loop that can be heard, so a flag turned on without the
// music coming back does not count as applied.
bool SoundApplied(engine::World& world) { return SoundManager::Instance()->SoundEnabled && !LoopsHeardIn(world).empty(); }
// The manager's flag and the platform's haptics switch have to be on together; the flag alone
// would not show that the setting reached the platform.
bool HapticsApplied(engine::World&) { return SoundManager::Instance()->HapticsEnabled && engine::Haptics::Enabled(); }
bool NotificationsApplied(engine::World&) { return SoundManager::Instance()->NotificationsEnabled; }

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitchTest,
    ::testing::Values(SettingSwitch{"SoundSwitch", &LoadoutState::SoundButton, "SoundPreference", SoundApplied},
                      SettingSwitch{"HapticsSwitch", &LoadoutState::HapticButton, "HapticsPreference", HapticsApplied},
                      SettingSwitch{"NotificationsSwitch", &LoadoutState::NotificationButton, "NotificationsPreference",
                                    NotificationsApplied}),
    [](const ::testing::TestParamInfo<SettingSwitch>& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheGearShowsAndHidesTheSettingsPanelAndATapBesideItClosesIt) {
    Start();
    EXPECT_FALSE(SettingsPanel()->ActiveSelf()) << "closed when the start screen opens";
    // Find passes over objects inside an inactive parent, so a null result here means hidden, not
    // deleted. The later lookups of ContactPanel and CloseDaily can likewise only tell that the
    // object no longer shows.
    EXPECT_EQ(world.Find("SoundSwitch"), nullptr) << "the switches live in the closed panel";
    TapOn("SettingsBtn");
    EXPECT_TRUE(SettingsPanel()->ActiveInHierarchy());
    TapOn("SettingsBtn");
    EXPECT_FALSE(SettingsPanel()->ActiveSelf()) << "the gear stays on top of the open panel and closes it";

    TapOn("SettingsBtn");
    TapOn("Title");  // on the card, beside the switches: nothing happens
    EXPECT_TRUE(SettingsPanel()->ActiveSelf());
    TapAt({20, 480});  // beside the card: the panel closes, the game does not start
    EXPECT_FALSE(SettingsPanel()->ActiveSelf());
    EXPECT_EQ(Manager().CurrentState->GetName(), "Loadout");
    EXPECT_TRUE(engine::Preferences::Shared().GetInt("SoundPreference", 1) == 1) << "no switch was touched";

    // The same point as the tap before. That one only closed the panel, this one starts the game,
    // so it was the open panel that kept the first tap from the start area.
    TapAt({20, 480});  // with the panel closed, a tap anywhere starts
    EXPECT_TRUE(Manager().IsGameInProgress());
}

TEST_F(ScreensTest, TheMailButtonOpensTheContactFormWithoutStartingTheGame) {
    Start();
    ASSERT_TRUE(Loadout()._contactBtn->ActiveInHierarchy());
    EXPECT_TRUE(Loadout()._settingsBtn->ActiveInHierarchy());
    TapOn("ContactBtn");
    EXPECT_NE(world.Find("ContactPanel"), nullptr);
    TapOn("ContactClose");
    EXPECT_EQ(world.Find("ContactPanel"), nullptr);
    EXPECT_EQ(Manager().CurrentState->GetName(), "Loadout");
}

// Every button of the main scene, pressed at its place on its screen, does what it is for.
struct SceneButton {
    const char* screen;  // the state the button is on
    const char* button;
    void (*expect)(engine::World&);
};

void PrintTo(const SceneButton& c, std::ostream* out) { *out << c.screen << " " << c.button; }

class SceneButtonTest : public ScreensTest, public ::testing::WithParamInterface<SceneButton> {};

// Brings the game to the screen that holds the button, taps it, then runs the case's own check.
// "Loadout" needs no step, "GameInProgress" needs StartGame only, and "Win" and "GameOver" go
// through StartGame and then SwitchState, so that they are entered from play as in a real run.
TEST_P(SceneButtonTest, WorksWhereItIsPressed) {
    const SceneButton& c = GetParam();
    Start(1);
    const std::string screen = c.screen;
    if (screen != "Loadout") Loadout().StartGame();
    if (screen != "Loadout" && screen != "GameInProgress") Manager().SwitchState(screen);
    Frames(1);
    TapOn(c.button);
    // Two frames let the press be handled and a scene reload asked for by the button take place;
    // ExpectNextLevel reads the caption of the reloaded start screen.
    Frames(2);
    c.expect(world);
}

void ExpectPlaying(engine::World&) { EXPECT_TRUE(GameManager::Instance->IsGameInProgress()); }

// The level starts over from its start screen, reported as failed.
void ExpectLevelRestarted(engine::World&) {
    EXPECT_EQ(GameManager::Instance->CurrentState->GetName(), "Loadout");
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(engine::Publisher::Events().empty());
    // As the last event it also shows that starting the same level over does not report a second
    // level_started.
    EXPECT_EQ(engine::Publisher::Events().back().name, "level_failed");
}

void ExpectNextLevel(engine::World& world) {
    EXPECT_EQ(world.FindFirstObjectOfType<LoadoutState>()->LevelText->text, "LEVEL 2");
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Level, 2);
}

INSTANTIATE_TEST_SUITE_P(MainScene, SceneButtonTest,
                         ::testing::Values(SceneButton{"Loadout", "StartButton", ExpectPlaying},
                                           SceneButton{"GameInProgress", "RestartButton", ExpectLevelRestarted},
                                           SceneButton{"Win", "NextButton", ExpectNextLevel},
                                           SceneButton{"GameOver", "RestartButton", ExpectPlaying}),
                         [](const ::testing::TestParamInfo<SceneButton>& info) {
                             // The screen is part of the name because RestartButton occurs on two
                             // screens; gtest needs unique names, here GameInProgressRestartButton
                             // and GameOverRestartButton.
                             return std::string(info.param.screen) + info.param.button;
                         });

TEST_F(ScreensTest, PlayShowsTheLevelBeingPlayed) {
    Start(3);
    LoadoutState& loadout = Loadout();
    loadout.StartGame();
    auto* play = world.FindFirstObjectOfType<GameInProgressState>();
    ASSERT_TRUE(play->LevelText);
    EXPECT_EQ(play->LevelText->text, "LEVEL 3");
    EXPECT_TRUE(play->LevelText->Object()->ActiveInHierarchy());
    EXPECT_FALSE(loadout.LevelText->Object()->ActiveInHierarchy()) << "the start screen's caption is gone";
}

TEST_F(ScreensTest, OnlyAStoredOneShowsASwitchOn) {
    // The value 2 is the telling one: it is not zero, yet the switch must show off, so a plain
    // test for non-zero would fail here. SoundSwitch, whose setting is not written, stays on by
    // default in each pass.
    for (int stored : {0, 2, 1}) {
        engine::World again;
        testing_support::SetUpTestWorld(again);
        // Stored before the scene is loaded, since the switch has to come up with this value;
        // nothing taps it afterwards.
        engine::Preferences::Shared().SetInt("HapticsPreference", stored);
        again.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        ASSERT_TRUE(again.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        auto* loadout = again.FindFirstObjectOfType<LoadoutState>();
        EXPECT_EQ(loadout->HapticButton->IsOn(), stored == 1) << "stored " << stored;
        EXPECT_TRUE(loadout->SoundButton->IsOn());
    }
}

// A new player's first start: the daily calendar covers the start screen, day 1 highlighted,
// so a press on the start button does not start the level; its cross closes it, and then
// the start button plays. The next start on the same day shows no calendar.
TEST_F(ScreensTest, TheFirstStartOfADayShowsTheCalendarUntilItsCrossIsPressed) {
    using testing_support::TapOn;
    Start(1, false);
    ASSERT_NE(world.Find("CloseDaily"), nullptr) << "no calendar over the start screen";
    ASSERT_NE(world.Find("Canvas/Daily/Panel/Day1/Glow"), nullptr) << "day 1 is not highlighted";
    EXPECT_EQ(world.Find("Canvas/Daily/Panel/Day2/Glow"), nullptr);
    Frames(40);
    // The using declaration hides the fixture's TapOn, so this one returns a result that is
    // asserted in the test body and a failed tap ends the test. Success only means that the
    // button's place was pressed; the check two frames later shows that the calendar took the
    // press.
    ASSERT_TRUE(TapOn(world, "StartButton"));
    Frames(2);
    EXPECT_FALSE(Manager().IsGameInProgress()) << "the start button answered through the calendar";
    ASSERT_TRUE(TapOn(world, "CloseDaily"));
    // The two waits bracket the fade: after 15 frames (0.25 s) the calendar must still be there,
    // and after 40 in all (about 0.67 s) it must be gone.
    Frames(15);
    EXPECT_NE(world.Find("CloseDaily"), nullptr) << "the calendar went before its fade";
    Frames(25);
    EXPECT_EQ(world.Find("CloseDaily"), nullptr);
    ASSERT_TRUE(TapOn(world, "StartButton"));
    Frames(2);
    EXPECT_TRUE(Manager().IsGameInProgress());
    EXPECT_EQ(DataManager::Instance()->DayCount, 1);
}

TEST_F(ScreensTest, StartHidesTheStartScreenAndPlays) {
    Start();
    LoadoutState& loadout = Loadout();
    loadout.StartGame();
    EXPECT_TRUE(Manager().IsGameInProgress());
    EXPECT_FALSE(loadout.StartZone->ActiveSelf());
    EXPECT_FALSE(loadout.LevelZone->ActiveSelf());
    // The parent is checked because starting the game hides the holder of the button and not
    // necessarily the button itself.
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
    // Counted before the level-complete step, so the comparison after the two frames shows exactly
    // one reload.
    const int loads = world.SceneLoadCount();
    win->ShowLeaderboard(true);
    EXPECT_FALSE(win->NextLevelButton->Object()->ActiveSelf()) << "hidden before the reload";
    // Completing a level clears the remembered template to -1, while WinState's Restart leaves it
    // as it was: 0 for level 1 in WinRestartReplaysTheSameLevelAndTemplate.
    EXPECT_EQ(SoundManager::Instance()->LastLevel, -1);
    // No frame has run since ShowLeaderboard, so the new level is saved before the reload. The
    // reloaded scene then shows the next level from it.
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Level, 2);
    Frames(2);
    EXPECT_EQ(world.SceneLoadCount(), loads + 1);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL 2");
    // Level files count from 0 and captions from 1, so the player's level 2 opens the template
    // Level1.
    EXPECT_EQ(world.FindFirstObjectOfType<LevelLoader>()->OpenedLevel()->Name(), "Level1(Clone)");
    std::vector<std::string> events;
    for (const auto& e : engine::Publisher::Events()) events.push_back(e.name + " " + std::to_string(e.level));
    // The whole list is compared, so a missing, repeated or misplaced report fails. The start of
    // level 2 is reported by the reload itself, without a call to StartGame.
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

TEST_F(ScreensTest, NextLevelMovesOnFromTheLevelThePlayerIsOn) {
    Start(3);
    // Two levels won through the level-complete step: the player is on level 5 now.
    for (int won = 0; won < 2; ++won) {
        // Each pass wins one level and reloads, 3 to 4 and then 4 to 5. ShowWin is called anew
        // because the WinState of the pass before went with its scene.
        ShowWin().ShowLeaderboard(true);
        Frames(2);
    }
    ASSERT_EQ(SavedLevel(), 5);
    // NextLevel goes straight into play without a reload. Counting from the level the run started
    // on would give 3 + 1 = 4; counting from where the player is gives 5 + 1 = 6, and the second
    // call below gives 7.
    ShowWin().NextLevel();
    EXPECT_EQ(DataManager::Instance()->Level, 6) << "not back to the level the run started on, plus one";
    EXPECT_EQ(SavedLevel(), 6);
    EXPECT_TRUE(Manager().IsGameInProgress());

    ShowWin().NextLevel();
    EXPECT_EQ(SavedLevel(), 7);
}

TEST_F(ScreensTest, ALevelBelowOneFromTheSavePlaysAsLevelOne) {
    engine::LogCapture log;
    Start(-5);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL 1");
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    // The win counts from the corrected level: 1 + 1 = 2 is saved, not -5 + 1 = -4.
    ShowWin().ShowLeaderboard(true);
    EXPECT_EQ(SavedLevel(), 2);
}

TEST_F(ScreensTest, TheLastLevelIsWonForEverWithoutOverflowing) {
    // INT_MAX + 1 would be signed overflow, which is undefined in C++. The level is brought down
    // to kMaxLevel on loading, and both ways of moving on from a win must leave it there.
    Start(INT_MAX);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL " + std::to_string(DataManager::kMaxLevel));
    ShowWin().ShowLeaderboard(true);
    Frames(2);
    EXPECT_EQ(SavedLevel(), DataManager::kMaxLevel);
    EXPECT_EQ(Loadout().LevelText->text, "LEVEL " + std::to_string(DataManager::kMaxLevel));
    ShowWin().NextLevel();
    EXPECT_EQ(SavedLevel(), DataManager::kMaxLevel);
}

TEST_F(ScreensTest, GameOverRestartPlaysOnWithoutAReload) {
    Start(1);
    Loadout().StartGame();
    Manager().SwitchState("GameOver");
    const int loads = world.SceneLoadCount();
    // The cast relies on the state registered as "GameOver" being a GameOverState; FindState
    // returns a more general type.
    static_cast<GameOverState*>(Manager().FindState("GameOver"))->Restart();
    // Two frames are enough for a reload to happen elsewhere in these tests, so an unchanged load
    // count afterwards means that none was asked for.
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
    // Queued input takes effect in the next step of the world, so each press, move or release is
    // followed by one frame before the hand is looked at.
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
    // A press swaps the hand's two pictures: child 0 is shown while the pointer is up and child 1
    // while it is down.
    EXPECT_FALSE(hand->GetTransform().GetChild(0)->Object()->ActiveSelf());
    EXPECT_TRUE(hand->GetTransform().GetChild(1)->Object()->ActiveSelf());
}

// ---- Layout on every shape of window: portrait phones, a square window, landscape.

// An area of the screen in pixels (origin bottom-left) that something is drawn in.
struct Area {
    std::string what;
    glm::vec2 min{0.0f}, max{0.0f};
};

// The comparisons are strict, so areas that only share an edge do not overlap: 0 to 10 and 10 to
// 20 lie clear of each other.
bool Overlap(const Area& a, const Area& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Where a caption's ink is: the glyphs as drawn, not the (wider) rectangle they are laid out in.
Area InkOf(engine::TextLabel& label) {
    // The box starts inside out, with min far above max, so the first glyph corner sets both ends.
    Area area{label.Object()->Name() + " \"" + label.text + "\"", glm::vec2(1e9f), glm::vec2(-1e9f)};
    const glm::mat4& toScreen = label.GetRectTransform()->LocalToWorldMatrix();
    for (const engine::PlacedGlyph& glyph : label.Layout().glyphs) {
        // Two opposite corners are enough to bound a glyph as long as the label isn't rotated on
        // the screen.
        for (glm::vec2 corner : {glyph.quad.min, glyph.quad.Max()}) {
            const glm::vec2 p(toScreen * glm::vec4(corner, 0.0f, 1.0f));
            area.min = glm::min(area.min, p);
            area.max = glm::max(area.max, p);
        }
    }
    return area;
}

Area RectOf(engine::SceneObject& object) {
    // The cast is unchecked: the object must be part of the interface, with a RectTransform. A
    // board or a piece must not be passed here.
    const engine::UiRect r = static_cast<engine::RectTransform&>(object.GetTransform()).ScreenRect();
    return {object.Name(), r.min, r.Max()};
}

// Positive when the way from o through a to b turns left, negative when it turns right, 0 on a
// straight line. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1, a left turn.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex outline of points, counter-clockwise.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
    // Andrew's monotone chain: with the points sorted by x and then y, one pass builds the lower
    // side and a second pass back builds the upper. Points that don't make a left turn are
    // dropped, collinear and repeated ones too. The corners (0,0), (2,0), (2,2), (0,2) with (1,1)
    // among them give back just those four, in that order.
    std::sort(points.begin(), points.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The way back starts at the last point but one, as the last already ends the lower side. The
    // limit lower = k + 1 keeps this pass from removing points of the finished lower side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat and is cut
    // off.
    hull.resize(k - 1);
    return hull;
}

// Whether an area and a convex outline share any inside point (separating axes).
bool Overlap(const Area& area, const std::vector<glm::vec2>& outline) {
    // Two convex shapes are apart exactly when their shadows on some axis are apart, and it is
    // enough to try the directions square to their edges: x and y for the area, one for each edge
    // of the outline. The axes need no unit length, because both shadows are scaled alike. The
    // outline has to be convex, which Hull sees to.
    const glm::vec2 corners[4] = {area.min, {area.max.x, area.min.y}, area.max, {area.min.x, area.max.y}};
    std::vector<glm::vec2> axes{{1, 0}, {0, 1}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 edge = outline[(i + 1) % outline.size()] - outline[i];
        axes.emplace_back(-edge.y, edge.x);
    }
    for (glm::vec2 axis : axes) {
        float lo = 1e30f, hi = -1e30f, olo = 1e30f, ohi = -1e30f;
        for (glm::vec2 c : corners) lo = std::min(lo, glm::dot(c, axis)), hi = std::max(hi, glm::dot(c, axis));
        for (glm::vec2 p : outline) olo = std::min(olo, glm::dot(p, axis)), ohi = std::max(ohi, glm::dot(p, axis));
        // Shadows that only touch count as apart, in step with the strict comparisons of the other
        // Overlap.
        if (hi <= olo || ohi <= lo) return false;
    }
    return true;
}

struct WindowShape {
    const char* name;
    int width, height;  // pixels
};

void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.width << " x " << shape.height; }

class ScreenLayoutTest : public ScreensTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The size is set before a test calls Start, so the main scene is loaded and laid out for
        // this shape. The scale of 1 keeps pixel density out of the result.
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        engine::Screen::SetDpiScale(1.0f);
    }

    // The board on show, as the camera projects it onto the screen.
    std::vector<glm::vec2> Board() {
        const engine::Camera* camera = engine::Camera::Main(world);
        std::vector<glm::vec2> points;
        // Just one of the three backgrounds should be on show, and Find returns null for the
        // others. The count below confirms it: one board gives 8 corners, two would give 16.
        for (engine::SceneObject* board : {world.Find("Backgrounds/Meadow"), world.Find("Backgrounds/Sand"),
                                           world.Find("Backgrounds/Dusk")}) {
            if (!board) continue;
            const engine::Bounds box = board->GetComponent<engine::MeshFilter>()->Bounds();
            const glm::mat4& toWorld = board->GetTransform().LocalToWorldMatrix();
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose the side on x, y and z, so 0 to 7 visit all eight
                // corners: i = 5 is binary 101 and gives +x, -y, +z.
                const glm::vec3 corner = box.center + box.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                points.emplace_back(camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(corner, 1.0f))));
            }
        }
        EXPECT_EQ(points.size(), 8u) << "one board on show";
        return Hull(points);
    }
    engine::TextLabel& Label(const std::string& path) { return *world.Find(path)->GetComponent<engine::TextLabel>(); }

    // Every part on the screen, none on another; those flagged offBoard clear of the board too.
    void ExpectLaidOut(const std::vector<std::pair<Area, bool>>& parts) {
        const std::vector<glm::vec2> board = Board();
        const Area screen{"screen", {0, 0}, {GetParam().width, GetParam().height}};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Area& a = parts[i].first;
            EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= screen.max.x && a.max.y <= screen.max.y)
                << a.what << " is off the screen";
            if (parts[i].second) {
                EXPECT_FALSE(Overlap(a, board)) << a.what << " lies on the board";
            }
            // Starting at i + 1 compares each pair once and never a part with itself.
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(Overlap(a, parts[j].first)) << a.what << " lies on " << parts[j].first.what;
            }
        }
    }

    testing_support::ScopedScreen shape;  // the window's shape SetUp gives the screen
};

TEST_P(ScreenLayoutTest, TheStartScreensCaptionsAndButtonsLieClearOfEachOtherAndOfTheBoard) {
    Start(100);  // the widest caption a player soon sees
    ExpectLaidOut({{InkOf(Label("Canvas/Loadout/LevelZone/LevelText")), true},
                   {InkOf(Label("Canvas/Loadout/StartZone/StartText")), true},
                   {RectOf(*world.Find("SettingsBtn")), true}});
}

TEST_P(ScreenLayoutTest, PlayShowsItsLevelClearOfTheRestartButtonAndOfTheBoard) {
    Start(100);
    Loadout().StartGame();
    Frames(1);
    ExpectLaidOut({{InkOf(Label("Canvas/GameInProgress/LevelText")), true},
                   {RectOf(*world.Find("Canvas/GameInProgress/RestartButton")), true}});
}

TEST_P(ScreenLayoutTest, TheSettingsPanelFitsTheScreenWithEachSwitchBesideItsCaption) {
    Start();
    TapOn("SettingsBtn");
    const Area card = RectOf(*world.Find("Canvas/Loadout/SettingsPanel/Card"));
    std::vector<std::pair<Area, bool>> parts{{InkOf(Label("Canvas/Loadout/SettingsPanel/Card/Title")), false}};
    for (const char* name : {"SoundSwitch", "HapticsSwitch", "NotificationsSwitch"}) {
        engine::SceneObject* control = world.Find(name);
        parts.push_back({RectOf(*control), false});
        // Child 1 of a switch is its caption; child 0 is the area its handle slides in.
        parts.push_back({InkOf(*control->GetTransform().GetChild(1)->Object()->GetComponent<engine::TextLabel>()), false});
    }
    ExpectLaidOut(parts);
    // The card is checked apart from the parts above, because they lie on it and would count as
    // overlapping it. The gear is checked against the card since it must stay within reach to
    // close the panel.
    ExpectLaidOut({{card, false}, {RectOf(*world.Find("SettingsBtn")), false}});
    for (const auto& [part, offBoard] : parts)
        EXPECT_TRUE(part.min.x >= card.min.x && part.min.y >= card.min.y && part.max.x <= card.max.x &&
                    part.max.y <= card.max.y)
            << part.what << " sticks out of the card";
}

TEST_P(ScreenLayoutTest, TheWinScreensCaptionClearsItsButton) {
    Start();
    Loadout().StartGame();
    Manager().SwitchState("Win");
    Frames(1);
    // Neither part is flagged as clear of the board: the win screen may cover it, and only the
    // screen's edges and the two parts themselves matter.
    ExpectLaidOut({{InkOf(Label("Canvas/Win/LevelComplete")), false}, {RectOf(*world.Find("NextButton")), false}});
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(WindowShape{"Portrait", 540, 960}, WindowShape{"TallPhone", 1080, 2340},
                                           WindowShape{"Square", 800, 800}, WindowShape{"Landscape", 960, 540},
                                           WindowShape{"WideLandscape", 2340, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}  // namespace
