// A cut rope's sparks fly in the rope's own colour, on the real main scene at the
// fourth level (Level3: a red, a green and a yellow rope), its scissors tapped
// where a finger taps them in the level's winning order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/game_world.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/piece_color.hpp"
#include "game/puzzle/rope.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

// Both tests start from a level already in play: the main scene is loaded at the given level,
// Start is tapped and a second of game time runs. The asserts in SetUp stop a test whose scene or
// button is missing before its body runs.
class CutSparksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        ASSERT_TRUE(testing_support::StartMainScene(world, 4));
        ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
        Frames(60);
    }
    // Steps the world by a fixed 1/60 s, so waits count game time whatever the machine's speed: 60
    // frames are 1 s, 84 are 1.4 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    // Members are destroyed in reverse order, so the world, declared last, goes while the scoped
    // state around it still stands.
    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

// The three cuts share one world, and each tap meets the board the earlier cuts left. A failed
// assert therefore ends the whole test rather than trying the next colour.
TEST_F(CutSparksTest, EachRopesCutSparksInItsOwnColour) {
    struct Cut {
        const char* scissor;
        const char* rope;
        InGameColors colour;
    };
    const Cut cuts[] = {{"Scissor_Red", "Rope_Red", InGameColors::Red},
                        {"Scissor_Green", "Rope_Green", InGameColors::Green},
                        {"Scissor_Yellow", "Rope_Yellow", InGameColors::Yellow}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.rope);
        engine::SceneObject* ropeObject = world.Find(cut.rope);
        ASSERT_NE(ropeObject, nullptr);
        Rope* rope = ropeObject->GetComponent<Rope>();
        ASSERT_TRUE(rope && rope->cutParticle);
        auto* sparks = rope->cutParticle->GetComponent<engine::ParticleEffect>();
        ASSERT_NE(sparks, nullptr);
        // Sparks already alive here would end the wait below at once, and the colour check would
        // say nothing about this cut.
        EXPECT_FALSE(sparks->IsAlive()) << "no sparks before the cut";

        ASSERT_TRUE(testing_support::TapOn(world, cut.scissor));
        int frames = 0;
        // The cut comes some frames after the tap, so this looks after each frame and gives up
        // after 120, which is 2 s. Stopping at the first live frame catches the sparks before they
        // can fade.
        while (!sparks->IsAlive() && frames < 120) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(sparks->IsAlive()) << "the cut threw no sparks";
        // With no particles the colour loop would pass without checking anything.
        ASSERT_FALSE(sparks->Particles().empty());
        for (const engine::Particle& spark : sparks->Particles())
            EXPECT_EQ(spark.color, PieceColor::Of(cut.colour));
        Frames(84);  // the board comes to rest before the next tap
    }
}

TEST_F(CutSparksTest, EveryScissorAndBobbinOfTheLevelLiesOnItsShadow) {
    for (const char* name : {"Scissor_Red", "Scissor_Green", "Scissor_Yellow"}) {
        engine::SceneObject* scissor = world.Find(name);
        ASSERT_NE(scissor, nullptr) << name;
        auto* shadow = scissor->GetComponent<engine::ContactShadow>();
        ASSERT_NE(shadow, nullptr) << name;
        // The patch may lie up to 0.1 from the scissor in x and z. Height is not compared, and the
        // alpha bound rejects a shadow too faint to count.
        const engine::ContactShadow::Patch patch = shadow->Shape();
        const glm::vec3 at = scissor->GetTransform().Position();
        EXPECT_NEAR(patch.centre.x, at.x, 0.1f) << name;
        EXPECT_NEAR(patch.centre.z, at.z, 0.1f) << name;
        EXPECT_GT(patch.alpha, 0.3f) << name;
    }
    engine::SceneObject* rope = world.Find("Rope_Red");
    ASSERT_NE(rope, nullptr);
    // For the rope's parts only the presence of a shadow component is checked, not its place or
    // strength.
    for (const char* name : {"LeftBobbin", "RightBobbin", "LeftHalf", "RightHalf"}) {
        engine::Transform* part = rope->GetTransform().Find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_NE(part->GetComponent<engine::ContactShadow>(), nullptr) << name;
    }
}

}  // namespace
