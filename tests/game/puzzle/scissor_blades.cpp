// The scissor's blades as a player sees them on the third level of the real main
// scene: shut at rest, opening while the scissor slides, snapping shut on its cut
// and shut while it flies back from the wrong rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/game_world.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/math/euler.hpp"
#include "engine/platform/preferences.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

namespace {

class ScissorBladesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        // The third level (Level2): red, blue and green ropes from the front, the red,
        // green and blue scissors below them; the nearest rope is the red one.
        ASSERT_TRUE(testing_support::StartMainScene(world, 3));
        ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
        Frames(40);  // the pieces pop in
        ASSERT_TRUE(GameManager::Instance->IsGameInProgress());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    Scissor& TheScissor(const std::string& name) {
        engine::SceneObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Scissor>();
    }
    // The angle between the two blades, in degrees.
    float Opening(const std::string& scissor) {
        const engine::SceneObject* left = world.Find(scissor + "/Blades/BladeLeft");
        const engine::SceneObject* right = world.Find(scissor + "/Blades/BladeRight");
        EXPECT_TRUE(left && right) << scissor;
        if (!left || !right) return -1.0f;
        const auto yaw = [](const engine::SceneObject* blade) {
            return engine::DeltaAngle(0.0f, engine::EulerFromQuat(blade->GetTransform().LocalRotation()).y);
        };
        return yaw(right) - yaw(left);
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

constexpr float kShut = 6.0f;   // degrees between the blades at rest: their points just crossed
constexpr float kOpen = 30.0f;  // well open: the blades have parted by more than this

TEST_F(ScissorBladesTest, TheBladesOpenWhileTheScissorSlidesAndSnapShutOnTheCut) {
    Scissor& red = TheScissor("Scissor_Red");
    Rope* rope = world.Find("Rope_Red")->GetComponent<Rope>();
    EXPECT_NEAR(Opening("Scissor_Red"), kShut, 0.5f) << "shut at rest";
    ASSERT_TRUE(testing_support::TapOn(world, "Scissor_Red"));
    ASSERT_TRUE(red.hasSend);
    // Sliding toward the red rope the blades part, further frame by frame.
    float before = Opening("Scissor_Red"), widest = before;
    int frames = 0;
    while (!rope->IsCompleted() && frames < 120) {
        Frames(1);
        ++frames;
        if (rope->IsCompleted()) break;
        const float now = Opening("Scissor_Red");
        EXPECT_GE(now, before - 1e-3f) << "frame " << frames << " of the slide";
        before = now;
        widest = std::max(widest, now);
    }
    ASSERT_TRUE(rope->IsCompleted());
    EXPECT_GT(widest, kOpen) << "open as it reaches the rope";
    // The cut shuts them within a few frames, well before the scissor shrinks away.
    Frames(4);
    EXPECT_NEAR(Opening("Scissor_Red"), kShut, 0.5f) << "snapped shut";
}

TEST_F(ScissorBladesTest, AScissorFlyingBackFromTheWrongRopeShutsItsBlades) {
    Scissor& green = TheScissor("Scissor_Green");
    const glm::vec3 home = green.GetTransform().Position();
    ASSERT_TRUE(testing_support::TapOn(world, "Scissor_Green"));  // it meets the red rope first
    float widest = 0.0f;
    int frames = 0;
    while (!green.OnWrongHitPhase() && frames < 120) {
        Frames(1);
        ++frames;
        if (!green.OnWrongHitPhase()) widest = std::max(widest, Opening("Scissor_Green"));
    }
    ASSERT_TRUE(green.OnWrongHitPhase());
    EXPECT_GT(widest, kOpen) << "open as it reaches the rope";
    Frames(4);
    EXPECT_NEAR(Opening("Scissor_Green"), kShut, 0.5f) << "shut as it spins";
    // Shut all the way home, and after.
    frames = 0;
    while (green.OnWrongHitPhase() && frames < 120) {
        Frames(1);
        ++frames;
        EXPECT_NEAR(Opening("Scissor_Green"), kShut, 0.5f) << "frame " << frames << " of the way back";
    }
    ASSERT_FALSE(green.OnWrongHitPhase());
    EXPECT_NEAR(glm::distance(green.GetTransform().Position(), home), 0.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(Opening("Scissor_Green"), kShut, 0.5f);
}

}  // namespace
