// The run's coin counter: counting apart from the banked coins, the coin icon
// shown where coins were earned, and what a reset keeps.
#include "game/rewards/score_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/data/data_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;
using Halvane::Scripts::Managers::DataManager;
using Halvane::Scripts::Managers::ScoreManager;
using Halvane::Scripts::Spawner::PoolSettings;
using Halvane::Scripts::Spawner::Spawner;
using Halvane::Scripts::Spawner::SpawnerType;

namespace {

// Checks the coin counter in a small world built by hand: a tagged main camera, a canvas with one
// child, a pooled icon template and an object marking where coins were earned. The tests add coins
// through the manager and read back the run's count, the total or the canvas's children, where a
// shown icon appears as one more child. Set-up order matters: the pool is listed before the
// spawner's object is switched on, and the manager has its canvas and spawner before the first
// AddCoins.
class ScoreManagerTest : public ::testing::Test {
protected:
    ScoreManagerTest() {
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
        SceneObject* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        canvas = CreateUiObject(world, "Canvas");
        CreateUiObject(world, "Counter", &canvas->GetTransform());

        SceneObject* icon = world.CreateTemplateObject("CoinIcon");
        world.ReplaceTransform(*icon, std::make_unique<RectTransform>());
        SceneObject* spawnerObject = world.CreateObject("CoinSpawner");
        // Kept inactive while it is being filled, so the pool entry is already listed when the
        // object is switched on.
        spawnerObject->SetActive(false);
        spawner = spawnerObject->AddComponent<Spawner>();
        spawner->Type = SpawnerType::Custom;
        PoolSettings entry;
        entry.EntityToPool = icon;
        spawner->Pools.push_back(entry);
        spawnerObject->SetActive(true);

        manager = world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        // The cast is unchecked: it holds only as long as CreateUiObject gives the canvas a
        // RectTransform.
        manager->MainCanvas = static_cast<RectTransform*>(&canvas->GetTransform());
        manager->CoinSpawner = spawner;
        coin = world.CreateObject("Coin");
        coin->GetTransform().SetPosition({1, 2, 0});
    }

    // Members are built top down and destroyed bottom up, so the data folder is set before the
    // world exists and released after it is gone.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    World world;
    ActiveWorld inUse{world};
    Camera* camera = nullptr;
    SceneObject* canvas = nullptr;
    Spawner* spawner = nullptr;
    ScoreManager* manager = nullptr;
    SceneObject* coin = nullptr;
};

TEST_F(ScoreManagerTest, CoinsWithoutAPlaceAreCountedAndShowNoIcon) {
    manager->AddCoins(5, nullptr);
    EXPECT_EQ(manager->GetCurrentCoin(), 5);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), 1) << "only the counter";
}

TEST_F(ScoreManagerTest, CoinsEarnedSomewhereShowAnIconAtThatScreenPointFirstUnderTheCanvas) {
    const glm::vec3 expected = camera->WorldToScreenPoint(coin->GetTransform().Position());
    for (int round = 0; round < 2; ++round) {
        manager->AddCoins(-3, &coin->GetTransform());  // any sign is counted, and still shows
        Transform* icon = canvas->GetTransform().GetChild(0);
        // rfind from position 0 is a starts-with test, so the spawned copy may carry a suffix
        // after the template's name.
        EXPECT_EQ(icon->Object()->Name().rfind("CoinIcon", 0), 0u);
        EXPECT_TRUE(icon->Object()->ActiveInHierarchy());
        EXPECT_EQ(icon->LocalScale(), glm::vec3(0.75f));
        EXPECT_LT(glm::distance(icon->Position(), expected), 1e-3f);
    }
    // Two rounds of -3 make -6: the count is not clamped at zero.
    EXPECT_EQ(manager->GetCurrentCoin(), -6);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), 3) << "two icons, then the counter";
    // In the second round child 0 could still be the first icon; the counter pushed to index 2
    // shows that both went in ahead of it.
    EXPECT_EQ(canvas->GetTransform().GetChild(2)->Object()->Name(), "Counter");
}

TEST_F(ScoreManagerTest, TheTotalAddsTheBankedCoinsAndChangesNeither) {
    DataManager::Instance()->Coins = 12;
    manager->AddCoins(7, nullptr);
    // 12 banked and 7 from this run make 19; both parts are then read back unchanged.
    EXPECT_EQ(manager->GetCoins(), 19);
    EXPECT_EQ(manager->GetCurrentCoin(), 7);
    EXPECT_EQ(DataManager::Instance()->Coins, 12);
}

TEST_F(ScoreManagerTest, AResetKeepsTheMultiplierAndTheNoOpsChangeNothing) {
    manager->SetCurrentLevelMultiplier(2.0f);
    manager->AddCoins(4, nullptr);
    manager->MultiplyCoins();
    manager->RefreshText();
    // The multiplier is 2, so an 8 here would mean MultiplyCoins had touched the count.
    EXPECT_EQ(manager->GetCurrentCoin(), 4);
    manager->ResetCoins();
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    EXPECT_EQ(manager->CurrentLevelMultiplier(), 2.0f);
}

TEST_F(ScoreManagerTest, WithoutAnIconOrACameraTheCoinsStillCountAndOneLineSaysWhy) {
    LogCapture log;
    // The fixture's camera pointer must not be used after this. The camera stays gone for the
    // second call too, so the missing icon has to be reported even then.
    world.DestroyImmediate(camera->Object());
    manager->AddCoins(1, &coin->GetTransform());
    manager->CoinSpawner = nullptr;
    manager->AddCoins(1, &coin->GetTransform());
    EXPECT_EQ(manager->GetCurrentCoin(), 2);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ScoreManager has no main camera to place the coin icon"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ScoreManager has no coin icon to show"));
}

}  // namespace
