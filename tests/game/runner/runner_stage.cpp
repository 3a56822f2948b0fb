// The runner stage on its real scene file, played as a player plays it: the
// start screen and its character choice, the run, a fall and the restart, coins
// picked up and flown to the counter, crates shoved, the finish banking the run's
// coins, and the way back to the main scene. Controls are pressed at their place
// on the screen; steering goes through the arrow keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/ribbon_trail.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/characters/character_controller.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/spawner.hpp"
#include "game/game_setup.hpp"
#include "game/rewards/score_manager.hpp"
#include "game/runner/coin_icon_flight.hpp"
#include "game/runner/coin_pickup.hpp"
#include "game/runner/runner.hpp"
#include "game/runner/worn_set.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

using namespace Halvane::Scripts::Managers;
using Halvane::Scripts::Characters::CharacterController;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RunnerStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        engine::Log::SetTracing(true);  // what the run meets is told in trace lines
    }
    void TearDown() override { engine::Log::SetTracing(false); }
    void Open(int coins = 0) {
        GameData saved;
        saved.Coins = coins;
        ASSERT_TRUE(SaveLoadManager::Save(saved, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Runner.json").string()));
        Frames(2);
    }
    // The main scene first, as the game starts, then its RUN button.
    void OpenFromTheStartScreen() {
        ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        Frames(2);
        ASSERT_TRUE(testing_support::CloseDailyCalendar(world));  // the day's first start
        TapOn("RunBtn");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A tap where a finger reaches the first active object of that name.
    void TapOn(const std::string& name) { ASSERT_TRUE(testing_support::TapOn(world, name)); }
    // "Tap to Run", then the stage's 3-2-1 countdown until the run is on.
    void StartRun() {
        TapOn("StartButton");
        for (int i = 0; i < 120 && State() != "GameInProgress"; ++i) Frames(1);
    }
    // Holds an arrow key down for a while, as a player steering.
    void Hold(const std::string& key, float seconds) {
        engine::Input& input = engine::Input::Of(world);
        input.QueueKey(key, true);
        Seconds(seconds);
        input.QueueKey(key, false);
        Frames(1);
    }
    // Runs on until the runner is at least this far along the road (or `limit` seconds pass).
    void RunTo(float z, float limit = 30.0f) {
        for (float t = 0.0f; t < limit && RunnerAt().z < z; t += kFrame) world.Step(kFrame);
    }
    std::string State() { return GameManager::Instance ? GameManager::Instance->CurrentState->GetName() : "-"; }
    Runner& Player() { return *world.FindFirstObjectOfType<Runner>(); }
    glm::vec3 RunnerAt() { return Player().GetTransform().Position(); }
    std::string Text(const std::string& name) { return world.Find(name)->GetComponent<engine::TextLabel>()->text; }
    int ActiveCoins() {
        int active = 0;
        for (CoinPickup* coin : world.FindObjectsOfType<CoinPickup>())
            if (coin->Object()->ActiveInHierarchy()) ++active;
        return active;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

// The coins the daily calendar's first day gives, banked as the main scene first starts.
constexpr int kFirstDayGift = 50;

TEST_F(RunnerStageTest, TheRunButtonOfTheMainStartScreenOpensTheStageWithTheSameManagers) {
    GameData saved;
    saved.Coins = 12;
    ASSERT_TRUE(SaveLoadManager::Save(saved, "RV.dat", "/GD"));
    ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
    Frames(2);
    ASSERT_TRUE(testing_support::CloseDailyCalendar(world));
    DataManager* data = DataManager::Instance();
    TapOn("RunBtn");
    Frames(2);
    ASSERT_NE(world.FindFirstObjectOfType<Runner>(), nullptr) << "the runner stage did not open";
    EXPECT_EQ(world.FindFirstObjectOfType<LoadoutState>(), nullptr) << "the puzzle's screens are still there";
    EXPECT_EQ(State(), "Loadout");
    EXPECT_EQ(DataManager::Instance(), data) << "the player record was not carried over";
    EXPECT_EQ(DataManager::Instance()->Coins, 12 + kFirstDayGift);
}

TEST_F(RunnerStageTest, TheStartScreenNamesTheStageAndTheRunnerWaitsForTheTap) {
    Open();
    EXPECT_EQ(State(), "Loadout");
    EXPECT_EQ(Text("StageText"), "Meadow Mile");
    EXPECT_EQ(Text("StartText"), "Tap to Run");
    EXPECT_EQ(Text("CharacterName"), "RUBY");
    const glm::vec3 cart = world.Find("Props/Cart1")->GetTransform().Position();
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(RunnerAt().z, 0.0f) << "the runner set off before the tap";
    EXPECT_LT(glm::distance(world.Find("Props/Cart1")->GetTransform().Position(), cart), 0.01f)
        << "the carts rolled off before the run";
    EXPECT_EQ(ActiveCoins(), 0) << "coins were laid before the run";

    TapOn("StartButton");
    // The stage counts 3, 2, 1, half a second each, with the start screen gone.
    EXPECT_EQ(Text("Canvas/Countdown/Digits"), "3");
    EXPECT_FALSE(world.Find("Canvas/Loadout") && world.Find("Canvas/Loadout")->ActiveSelf());
    Seconds(1.4f);
    EXPECT_EQ(State(), "Loadout") << "the run started before the count ended";
    Seconds(0.15f);
    EXPECT_EQ(State(), "GameInProgress");
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(RunnerAt().z, 0.0f) << "the run starts after the controller's delay";
    Seconds(1.0f);
    EXPECT_GT(RunnerAt().z, 8.0f);
    EXPECT_GT(ActiveCoins(), 0) << "the coin lanes lay coins ahead once the run is on";
    // The camera keeps behind the runner.
    const glm::vec3 camera = world.Find("Main Camera")->GetTransform().Position();
    EXPECT_LT(camera.z, RunnerAt().z);
    EXPECT_GT(camera.z, RunnerAt().z - 12.0f);
}

TEST_F(RunnerStageTest, TheCharacterButtonCyclesTheRunnersThePlayerHasOnly) {
    Open();
    TapOn("CharacterBtn");
    EXPECT_EQ(Text("CharacterName"), "RUBY") << "a runner with a price was picked before it was bought";
    CharacterSelection::StoreOwned("SKY");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        TapOn("CharacterBtn");
        seen.push_back(Text("CharacterName"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SKY", "RUBY", "SKY"})) << "MOSS is not bought";
}

TEST_F(RunnerStageTest, TheCharacterButtonCyclesTheThreeCharactersAndTheChoiceSticks) {
    CharacterSelection::StoreOwned("MOSS");
    CharacterSelection::StoreOwned("SKY");
    Open();
    const engine::MeshRenderer* torso =
        world.Find("Runner/Model/Rig/Body/Breath/Hips/Lean/Torso")->GetComponent<engine::MeshRenderer>();
    const engine::Color ruby = torso->GetSharedMaterial()->color;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        TapOn("CharacterBtn");
        seen.push_back(Text("CharacterName"));
        EXPECT_EQ(engine::Preferences::Shared().GetString("CURRENT_CHARACTER", ""), seen.back());
        EXPECT_EQ(Player().CharacterName, seen.back());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"MOSS", "SKY", "RUBY"}));
    EXPECT_EQ(torso->GetSharedMaterial()->color, ruby) << "back to the first, in its own colour";

    TapOn("CharacterBtn");  // MOSS, then the stage again
    const engine::Color moss = torso->GetSharedMaterial()->color;
    EXPECT_NE(moss, ruby);
    world.ReloadMainScene();
    Frames(2);
    EXPECT_EQ(Text("CharacterName"), "MOSS");
    const engine::MeshRenderer* again =
        world.Find("Runner/Model/Rig/Body/Breath/Hips/Lean/Torso")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(again->GetSharedMaterial()->color, moss);
}

TEST_F(RunnerStageTest, AFallEndsTheRunAfterTheDropAndRetryStartsItAfresh) {
    engine::LogCapture log;
    Open();
    const glm::vec3 crate = world.Find("Props/Crate1")->GetTransform().Position();
    StartRun();
    RunTo(170.0f);  // straight down the middle: the third gap is there
    ASSERT_GT(glm::distance(world.Find("Props/Crate1")->GetTransform().Position(), crate), 1.0f) << "not shoved";
    ASSERT_EQ(State(), "GameInProgress");
    ScoreManager::Instance()->AddCoins(3, nullptr);  // coins of the run so far
    for (int i = 0; i < 120 && !Player().Fell(); ++i) Frames(1);
    ASSERT_TRUE(Player().Fell());
    Seconds(1.0f);
    EXPECT_EQ(State(), "GameInProgress") << "the drop lasts 1.1 s";
    Seconds(0.2f);
    EXPECT_EQ(State(), "GameOver");
    EXPECT_LT(RunnerAt().y, 0.0f) << "the runner dropped into the gap";
    EXPECT_EQ(log.Count(engine::LogLevel::Trace, "event game Fell"), 1);

    TapOn("RestartButton");
    EXPECT_EQ(State(), "GameInProgress");
    EXPECT_LT(glm::distance(world.Find("Props/Crate1")->GetTransform().Position(), crate), 0.05f)
        << "the shoved crate was not put back for the new run";
    // The trail runs from the feet back along this run only, not back to where the runner fell.
    const auto* trail = world.Find("Trail")->GetComponent<engine::RibbonTrail>();
    Frames(3);
    ASSERT_GE(trail->Points().size(), 2u);
    EXPECT_NEAR(trail->Points().front().z, RunnerAt().z, 0.5f);
    for (const glm::vec3& point : trail->Points()) {
        EXPECT_NEAR(point.y, RunnerAt().y - 0.7f, 0.01f);
        EXPECT_LE(point.z, RunnerAt().z + 0.01f);
        EXPECT_GE(point.z, -0.5f) << "a point of the last run is still in the trail";
    }

    EXPECT_EQ(ScoreManager::Instance()->GetCurrentCoin(), 0);
    for (CoinPickup* coin : world.FindObjectsOfType<CoinPickup>()) {
        if (!coin->Object()->ActiveInHierarchy()) continue;
        // Only the new run's first coins, laid ahead of the start.
        EXPECT_LT(coin->GetTransform().Position().z, 60.0f) << "a coin of the last run was left on the road";
    }
    EXPECT_FLOAT_EQ(RunnerAt().z, 0.0f);  // five frames into the new run
    EXPECT_NEAR(RunnerAt().y, 0.722f, 0.01f);
    const glm::vec3 camera = world.Find("Main Camera")->GetTransform().Position();
    EXPECT_LT(std::abs(camera.z - RunnerAt().z), 12.0f) << "the camera came along at once";
    // The new run waits the controller's delay, as the first run did, then runs.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(RunnerAt().z, 0.0f) << "the retry set off before the start delay";
    Seconds(1.1f);
    EXPECT_GT(RunnerAt().z, 8.0f) << "running again";
    EXPECT_FALSE(Player().Fell());
    EXPECT_GT(ActiveCoins(), 0);
}

TEST_F(RunnerStageTest, ACoinTouchedCountsOneFliesToTheCounterAndGoesBackToItsPool) {
    engine::LogCapture log;
    Open();
    StartRun();
    Seconds(1.0f);        // the controller's delay: no steering before the run is on
    Hold("right", 0.4f);  // into the right-hand coin lane
    for (int i = 0; i < 600 && ScoreManager::Instance()->GetCurrentCoin() == 0; ++i) Frames(1);
    ASSERT_EQ(ScoreManager::Instance()->GetCurrentCoin(), 1) << "no coin picked in the right lane";
    EXPECT_EQ(log.Count(engine::LogLevel::Trace, "event game Coin"), 1);
    Frames(1);
    EXPECT_EQ(Text("RunCoinsText"), "1");

    // The coin's icon sets off from where the coin was and lands on the counter.
    CoinIconFlight* flying = nullptr;
    for (CoinIconFlight* icon : world.FindObjectsOfType<CoinIconFlight>())
        if (icon->Object()->ActiveInHierarchy()) flying = icon;
    ASSERT_NE(flying, nullptr) << "no coin icon showed";
    const auto* poolable = flying->GetComponent<Halvane::Scripts::Pooling::PoolableObject>();
    const int shown = poolable->Activations();
    const glm::vec3 counter = world.Find("Canvas/Hud/CoinsBar/CoinIcon")->GetTransform().Position();
    const float away = glm::distance(flying->GetTransform().Position(), counter);
    EXPECT_GT(away, 100.0f) << "the icon did not start where the coin was";
    Seconds(0.3f);
    EXPECT_LT(glm::distance(flying->GetTransform().Position(), counter), away / 2.0f);
    EXPECT_LT(flying->GetComponent<engine::Image>()->color.a, 1.0f) << "not fading";
    Seconds(0.4f);
    // Back in its pool, unless a later coin has taken it out again since.
    const bool back = poolable->Pool()->IsFree(flying->Object());
    const bool takenAgain = poolable->Activations() > shown;
    EXPECT_TRUE(back || takenAgain) << "the icon stayed on the screen";
}

// Steering held for a second leans the runner into the turn a modest amount, upright
// enough to read as running (not lying on its side), and it stands up again once let go.
TEST_F(RunnerStageTest, HeldSteeringLeansTheRunnerIntoTheTurnAModestAmount) {
    Open();
    StartRun();
    Seconds(1.0f);  // the controller's delay
    const engine::Transform& model = world.Find("Runner/Model")->GetTransform();
    auto tilt = [&] {  // degrees between the model's up and the world's up
        return glm::degrees(std::acos(std::clamp(glm::dot(model.Up(), glm::vec3(0.0f, 1.0f, 0.0f)), -1.0f, 1.0f)));
    };
    struct Case {
        const char* key;
        float side;  // which way the model's up leans: +1 right, -1 left
    };
    for (const Case& c : {Case{"right", 1.0f}, Case{"left", -1.0f}}) {
        SCOPED_TRACE(c.key);
        engine::Input& input = engine::Input::Of(world);
        input.QueueKey(c.key, true);
        float most = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            most = std::max(most, tilt());
        }
        EXPECT_LE(most, 25.0f) << "leans too far while steering";
        EXPECT_GE(tilt(), 15.0f) << "hardly leans after a second of steering";
        EXPECT_GT(model.Up().x * c.side, 0.0f) << "leans out of the turn";
        input.QueueKey(c.key, false);
        Seconds(1.0f);
        EXPECT_LT(tilt(), 2.0f) << "not upright again after letting go";
    }
}

TEST_F(RunnerStageTest, TheRunnerShovesACrateOutOfItsWay) {
    engine::LogCapture log;
    Open();
    const glm::vec3 before = world.Find("Props/Crate1")->GetTransform().Position();
    StartRun();
    Seconds(1.0f);
    Hold("right", 0.25f);  // the first crate stands in the right lane
    RunTo(40.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Trace, "push Crate1"), 1);
    const glm::vec3 after = world.Find("Props/Crate1")->GetTransform().Position();
    EXPECT_GT(glm::distance(before, after), 0.5f) << "the crate did not move";
}

TEST_F(RunnerStageTest, WhatTheRunnerWearsIsKeptForTheNextRunAndTheNextStart) {
    engine::Preferences::Shared().SetString(WornSet::kKey, "Fez,Glasses");  // a hat it has no item for
    Open();
    auto* wearer = world.FindFirstObjectOfType<PlayerClothManager>();
    ASSERT_NE(wearer, nullptr);
    auto worn = [&] {
        std::string ids;
        for (const auto& item : wearer->AllClothes())
            if (item->IsActive()) ids += (ids.empty() ? "" : ",") + item->Id;
        return ids;
    };
    EXPECT_EQ(worn(), "Glasses");
    EXPECT_EQ(wearer->AllClothes().size(), 21u);
    auto item = [&](const std::string& id) {
        for (const auto& cloth : wearer->AllClothes())
            if (cloth->Id == id) return cloth.Get();
        return static_cast<Cloth*>(nullptr);
    };
    wearer->WearCloth(item("Cap"), true);
    wearer->WearCloth(item("CAPE_Night"), true);
    Frames(1);
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "Cap,Glasses,CAPE_Night");
    ASSERT_TRUE(engine::Preferences::Shared().Load());  // what is on disk, not only in memory
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "Cap,Glasses,CAPE_Night");

    wearer->WearCloth(item("Robot"), true);  // a costume takes off all but the cape
    Frames(1);
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "CAPE_Night,Robot");
    world.ReloadMainScene();
    Frames(2);
    wearer = world.FindFirstObjectOfType<PlayerClothManager>();
    EXPECT_EQ(worn(), "CAPE_Night,Robot");
}

TEST_F(RunnerStageTest, PickupsOfTheOpenItemsLieAtTheMarkersAndTheRunnerWearsWhatItTouches) {
    OpenFromTheStartScreen();  // a new player: level 1; the wardrobe stocks the pickups
    auto* wearer = world.FindFirstObjectOfType<Runner>()->Object()->GetComponent<PlayerClothManager>();
    auto placed = [&] {
        std::vector<std::string> ids;
        for (const auto& copy : ClothManager::Existing()->Clothes())
            if (copy->Object()->ActiveInHierarchy()) ids.push_back(copy->Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(placed(), (std::vector<std::string>{"Cap", "Glasses", "Shorts", "Sneakers", "Vest"}))
        << "level 1 opens these; the cape and costume markers stay empty";
    engine::SceneObject* marker = world.Find("Canvas/Hud")->GetTransform().Find("Quest/Marker")->Object();
    Frames(1);
    EXPECT_FALSE(marker->ActiveInHierarchy()) << "the quest pointer shows over the start screen";

    StartRun();
    Frames(2);
    EXPECT_TRUE(marker->ActiveInHierarchy()) << "the quest pointer marks no pickup";
    Seconds(1.0f);
    // Into the hat marker's lane (the pickups float in the left and right lanes).
    Player().GetTransform().SetPosition({-1.1f, RunnerAt().y, RunnerAt().z});
    RunTo(28.0f);
    EXPECT_TRUE(wearer->HasHatCloth()) << "the cap was not put on";
    EXPECT_EQ(placed(), (std::vector<std::string>{"Glasses", "Shorts", "Sneakers", "Vest"})) << "the cap is still lying there";
    Player().GetTransform().SetPosition({1.1f, RunnerAt().y, RunnerAt().z});
    RunTo(52.0f);
    EXPECT_TRUE(wearer->HasFaceCloth()) << "the glasses were not put on";
    Frames(1);
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey), "Cap,Glasses");

    // The next start of the game: the runner wears them, and every open pickup is laid again.
    ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
    Frames(2);
    TapOn("RunBtn");
    Frames(2);
    wearer = world.FindFirstObjectOfType<Runner>()->Object()->GetComponent<PlayerClothManager>();
    EXPECT_TRUE(wearer->HasHatCloth());
    EXPECT_TRUE(wearer->HasFaceCloth());
    Frames(1);
    for (const auto& copy : ClothManager::Existing()->Clothes())
        EXPECT_TRUE(copy->Object()->ActiveInHierarchy()) << copy->Id << " was not laid again";
}

// A failed run keeps nothing it picked up: after RETRY the runner wears what it wore as
// the run set off, that is stored again, and the pickup lies at its marker once more.
TEST_F(RunnerStageTest, ACapePickedUpInAFailedRunIsNoLongerWornAfterRetry) {
    GameData saved;
    saved.Level = 2;  // level 1 done: the hero's cape is open and lies on the road
    ASSERT_TRUE(SaveLoadManager::Save(saved, "RV.dat", "/GD"));
    ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
    Frames(2);
    ASSERT_TRUE(testing_support::CloseDailyCalendar(world));
    TapOn("RunBtn");
    Frames(2);
    auto* wearer = Player().Object()->GetComponent<PlayerClothManager>();
    ASSERT_FALSE(wearer->HasCapeCloth());
    const std::string before = engine::Preferences::Shared().GetString(WornSet::kKey, "");

    StartRun();
    Seconds(1.0f);
    // Into the right lane: the cape's marker (z 104), then the second gap (z 121).
    Player().GetTransform().SetPosition({1.1f, RunnerAt().y, RunnerAt().z});
    RunTo(110.0f);
    ASSERT_TRUE(wearer->HasCapeCloth()) << "the cape was not picked up";
    Frames(1);
    EXPECT_NE(engine::Preferences::Shared().GetString(WornSet::kKey, ""), before) << "the pickup was not worn";
    for (int i = 0; i < 240 && State() != "GameOver"; ++i) Frames(1);
    ASSERT_EQ(State(), "GameOver");

    TapOn("RestartButton");
    Frames(2);
    EXPECT_FALSE(wearer->HasCapeCloth()) << "the failed run's cape is still worn";
    EXPECT_EQ(engine::Preferences::Shared().GetString(WornSet::kKey, ""), before);
    bool laid = false;
    for (const auto& copy : ClothManager::Existing()->Clothes())
        if (copy->Id == "CAPE_Hero" && copy->Object()->ActiveInHierarchy()) laid = true;
    EXPECT_TRUE(laid) << "the cape does not lie at its marker for the new run";
}

// Past the line the runner runs out and stops, and the camera behind it comes through the
// finish arch: on the win screen neither post nor the banner stands in the picture,
// whichever edge of the road the run ended at.
class RunnerFinishViewTest : public RunnerStageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RunnerFinishViewTest, NoPartOfTheFinishArchStandsInThePictureOnTheWinScreen) {
    Open();
    StartRun();
    RunTo(165.0f);
    Hold(GetParam(), 0.6f);  // round the third gap, to the edge of the road
    RunTo(231.0f);
    for (int i = 0; i < 60 && State() != "Win"; ++i) Frames(1);
    ASSERT_EQ(State(), "Win") << "at " << RunnerAt().x << ", " << RunnerAt().z;
    const float line = RunnerAt().z;
    Seconds(1.5f);
    EXPECT_GT(RunnerAt().z, line + 6.0f) << "the runner stopped at the line";
    const float stopped = RunnerAt().z;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(RunnerAt().z, stopped) << "the runner never stopped";
    const engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(engine::Screen::Width(), engine::Screen::Height());
    for (const char* name : {"Finish/PostL", "Finish/PostR", "Finish/Banner"}) {
        const glm::vec3 at = world.Find(name)->GetTransform().Position();
        for (float y = 0.0f; y <= 6.4f; y += 0.4f) {
            const glm::vec3 p = camera->WorldToScreenPoint({at.x, y, at.z});
            const bool seen = p.z > 0.0f && p.x >= 0.0f && p.x < screen.x && p.y >= 0.0f && p.y < screen.y;
            EXPECT_FALSE(seen) << name << " at height " << y << " is in the picture at " << p.x << ", " << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, RunnerFinishViewTest, ::testing::Values("left", "right"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(RunnerStageTest, TheFinishBanksTheRunsCoinsAndBackReturnsToTheMainScene) {
    engine::LogCapture log;
    Open(40);
    StartRun();
    RunTo(165.0f);
    Hold("left", 0.6f);  // round the third gap on the left
    RunTo(240.0f);
    ASSERT_EQ(State(), "Win") << "at z " << RunnerAt().z;
    const int banked = std::stoi(Text("RunCoinsWon").substr(1));
    EXPECT_EQ(DataManager::Instance()->Coins, 40 + banked);
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Coins, 40 + banked) << "banked, but not saved";
    EXPECT_EQ(log.Count(engine::LogLevel::Trace, "event game Finish"), 1);
    EXPECT_EQ(Text("RunCoinsText"), std::to_string(banked)) << "the counter lost the run's coins on the win screen";
    EXPECT_TRUE(world.Find("Canvas/Hud/Confetti")->ActiveSelf());
    // A coin met past the line is not counted: the run's coins are banked already.
    CoinPickup* late = world.FindObjectsOfType<CoinPickup>().front();
    for (int i = 0; i < 10; ++i) {
        late->Object()->SetActive(true);
        late->GetTransform().SetPosition(RunnerAt());
        Frames(1);
    }
    EXPECT_EQ(ScoreManager::Instance()->GetCurrentCoin(), banked) << "a coin counted after the bank";
    EXPECT_EQ(Text("RunCoinsText"), std::to_string(banked));
    Seconds(2.0f);
    EXPECT_EQ(DataManager::Instance()->Coins, 40 + banked) << "counted twice";

    TapOn("BackButton");
    Frames(2);
    ASSERT_NE(world.FindFirstObjectOfType<LoadoutState>(), nullptr) << "not the main scene";
    // The main scene's first start counts the first day, whose gift is coins.
    EXPECT_EQ(DataManager::Instance()->Coins, 40 + banked + kFirstDayGift);
    EXPECT_EQ(Text("CoinsText"), std::to_string(40 + banked + kFirstDayGift));
}

}  // namespace
