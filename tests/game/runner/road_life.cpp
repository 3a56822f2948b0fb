// The road's life on the runner stage's real scene file, for each of its three stages,
// over a whole run to the end of the road: every coin the lanes lay lies over solid road
// (its middle and the coin's width around it), never over a gap; the birds fly across the
// road ahead of the runner, in the picture; and the hay carts roll at a pace a player sees.
// The runner is kept out of the road's way (its box off), so that it neither falls nor
// picks anything up, and runs the whole road.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "game/framework/auto_mover.hpp"
#include "game/runner/coin_pickup.hpp"
#include "game/runner/runner.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCoinRadius = 0.45f;  // the coin template's sphere

struct Stage {
    const char* id;      // as the stage's data names it
    const char* object;  // the stage's object in the scene
};
void PrintTo(const Stage& s, std::ostream* os) { *os << s.id; }

class RoadLifeTest : public ::testing::TestWithParam<Stage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        engine::Preferences::Shared().SetString(LevelManager::kStageKey, GetParam().id);
        ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Runner.json").string()));
        Frames(2);
        ASSERT_TRUE(world.Find(GetParam().object)->ActiveSelf()) << "the stage is not the one shown";
        ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
        for (int i = 0; i < 120 && State() != "GameInProgress"; ++i) Frames(1);
        ASSERT_EQ(State(), "GameInProgress");
        world.Find("Runner")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    std::string State() { return GameManager::Instance ? GameManager::Instance->CurrentState->GetName() : "-"; }
    float RunnerZ() { return world.FindFirstObjectOfType<Runner>()->GetTransform().Position().z; }
    // The stage's solid road: each box collider under it that is not a trigger, as x and z ranges.
    struct Rect {
        float x0, x1, z0, z1;
        bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    std::vector<Rect> Road() {
        std::vector<engine::BoxCollider*> boxes;
        world.Find(GetParam().object)->GetComponentsInChildren<engine::BoxCollider>(boxes);
        std::vector<Rect> road;
        for (const engine::BoxCollider* box : boxes) {
            if (box->isTrigger) continue;
            const engine::Bounds b = box->Bounds();
            road.push_back({b.Min().x, b.Max().x, b.Min().z, b.Max().z});
        }
        return road;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_P(RoadLifeTest, EveryCoinLiesOverSolidRoadBirdsFlyByAndCartsRoll) {
    const std::vector<Rect> road = Road();
    ASSERT_GE(road.size(), 5u);
    auto overRoad = [&](float x, float z) {
        return std::any_of(road.begin(), road.end(), [&](const Rect& r) { return r.Holds(x, z); });
    };

    std::map<const engine::SceneObject*, glm::vec3> coins;  // each copy where it was first seen laid
    int coinsLaid = 0;
    struct Flight {
        glm::vec3 at{0.0f};
        bool seen = false;  // over the road, in the picture
    };
    std::map<const engine::SceneObject*, Flight> flying;  // each bird's flight now
    int birdsSeenOverTheRoad = 0;
    std::map<std::string, glm::vec3> cartsAtStart;
    std::map<std::string, float> cartsMoved;
    for (const char* cart : {"Props/Cart1", "Props/Cart2"}) cartsAtStart[cart] = world.Find(cart)->GetTransform().Position();

    const engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(engine::Screen::Width(), engine::Screen::Height());
    for (int frame = 0; frame < 60 * 30 && RunnerZ() < 245.0f; ++frame) {
        Frames(1);
        for (CoinPickup* coin : world.FindObjectsOfType<CoinPickup>()) {
            const engine::SceneObject* object = coin->Object();
            if (!object->ActiveInHierarchy()) {
                coins.erase(object);  // back in its pool: the next time out is another coin
                continue;
            }
            if (coins.contains(object)) continue;
            const glm::vec3 at = coin->GetTransform().Position();
            coins[object] = at;
            ++coinsLaid;
            const float r = kCoinRadius;
            EXPECT_TRUE(overRoad(at.x, at.z) && overRoad(at.x - r, at.z) && overRoad(at.x + r, at.z) &&
                        overRoad(at.x, at.z - r) && overRoad(at.x, at.z + r))
                << "a coin at x " << at.x << ", z " << at.z << " is not over solid road";
        }
        for (auto* mover : world.FindObjectsOfType<Halvane::Scripts::Helpers::AutoMover>()) {
            const engine::SceneObject* object = mover->Object();
            if (object->Name().rfind("Cart", 0) == 0) continue;
            const glm::vec3 at = mover->GetTransform().Position();
            Flight& flight = flying[object];
            // A copy back from its pool flies again from the side it set off from: another bird.
            if (glm::distance(at, flight.at) > 1.0f) flight.seen = false;
            flight.at = at;
            bool& seen = flight.seen;
            const glm::vec3 p = camera->WorldToScreenPoint(at);
            const bool inPicture = p.z > 0.0f && p.x >= 0.0f && p.x < screen.x && p.y >= 0.0f && p.y < screen.y;
            if (!seen && std::abs(at.x) <= 2.0f && inPicture) {
                seen = true;
                ++birdsSeenOverTheRoad;
            }
        }
        if (frame == 60 * 4) {  // four seconds in: how far the carts have rolled
            for (auto& [cart, start] : cartsAtStart)
                cartsMoved[cart] = world.Find(cart)->GetTransform().Position().z - start.z;
        }
    }
    EXPECT_GT(RunnerZ(), 240.0f) << "the run did not reach the end of the road";
    EXPECT_GE(coinsLaid, 30) << "too few coins laid on the whole road";
    EXPECT_GE(birdsSeenOverTheRoad, 4) << "birds were not seen crossing the road ahead";
    for (const auto& [cart, moved] : cartsMoved) EXPECT_GE(moved, 8.0f) << cart << " hardly rolled in four seconds";
}

INSTANTIATE_TEST_SUITE_P(Stages, RoadLifeTest,
                         ::testing::Values(Stage{"Meadow", "Road"}, Stage{"Dunes", "Dunes"}, Stage{"Frost", "Frost"}),
                         [](const ::testing::TestParamInfo<Stage>& info) { return std::string(info.param.id); });

}  // namespace
