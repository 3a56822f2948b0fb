// "Tap to Start" on the real start screen breathes: its size swells gently to 1.06 of its
// own and back, over and over, eased so it never jumps; the tap that starts the level
// hides it, at its own size again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "game/framework/breathe.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

// Each test gets a world already standing at level 1's start screen, and moves it on itself
// through Frames, a sixtieth of a second per step.
class BreatheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        ASSERT_TRUE(testing_support::StartMainScene(world, 1));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    // Declared before the world, so they are set up first and undone last: the world never
    // outlives its layer names or data folder.
    testing_support::ScopedLayerNames layers;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_F(BreatheTest, TapToStartSwellsAndSettlesOverAndOver) {
    engine::SceneObject* caption = world.Find("StartText");
    ASSERT_NE(caption, nullptr);
    const Breathe* breathe = caption->GetComponent<Breathe>();
    ASSERT_NE(breathe, nullptr) << "\"Tap to Start\" does not breathe";
    // Both extremes start outside the expected range, so the first frame replaces them.
    float smallest = 10.0f, largest = 0.0f, biggestStep = 0.0f;
    float before = caption->GetTransform().LocalScale().x;
    int swells = 0;
    bool growing = true;
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        const glm::vec3 scale = caption->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y) << "it keeps its shape";
        smallest = std::min(smallest, scale.x);
        largest = std::max(largest, scale.x);
        biggestStep = std::max(biggestStep, std::abs(scale.x - before));
        // A swell counts once, at the first frame that shrinks after growth: 1.058, 1.060, 1.059
        // adds one at the third. Later shrinking frames add nothing until the scale rises again.
        if (growing && scale.x < before) {
            ++swells;
            growing = false;
        } else if (!growing && scale.x > before) {
            growing = true;
        }
        before = scale.x;
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, breathe->Scale, 0.005f);
    // A fixed floor beside the component's own Scale: with Scale at 1.0 the check above would
    // still pass, this one not.
    EXPECT_GE(largest, 1.04f) << "a swell a player sees";
    EXPECT_GE(swells, 2) << "over and over, not once";
    EXPECT_LT(biggestStep, 0.01f) << "gently: no jump between frames";

    ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
    Frames(2);
    EXPECT_FALSE(caption->ActiveInHierarchy());
    // Compared without tolerance, so a caption hidden mid-swell, say at 1.03, fails.
    EXPECT_EQ(caption->GetTransform().LocalScale(), glm::vec3(1.0f)) << "hidden at its own size";
}

}  // namespace
