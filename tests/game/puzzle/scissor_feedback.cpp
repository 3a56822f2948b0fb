// The puzzle answers every tap, on the real main scene at the third level (Level2: the
// red rope stands in the blue scissor's way), its scissors tapped where a finger taps
// them: a tap ticks with a light impact, a cut snips with a medium one and throws the
// rope's sparks, a scissor turned back bumps with a heavy one and glows red for a moment
// before it is its own colour again. With the settings panel's sound and haptics
// switches flipped off, the same taps are neither heard nor felt, and the flash still shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/puzzle/rope.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

namespace {

using engine::HapticType;
using engine::LogLevel;

class ScissorFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        engine::Log::SetTracing(true);  // what is heard is told in trace lines
        ASSERT_TRUE(testing_support::StartMainScene(world, 3));
    }
    void TearDown() override { engine::Log::SetTracing(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    void Tap(const std::string& name) { ASSERT_TRUE(testing_support::TapOn(world, name)); }
    void Play() {
        Tap("StartButton");
        Frames(40);  // the pieces have popped in
    }
    // The gear, the two switches a player turns off, and the gear again.
    void SoundAndHapticsOff() {
        Tap("SettingsBtn");
        Frames(30);
        Tap("SoundSwitch");
        Frames(20);
        Tap("HapticsSwitch");
        Frames(20);
        Tap("SettingsBtn");
        Frames(30);
    }
    // The strongest red light given off by any part of the scissor: its emission's red above its green.
    float Glow(const std::string& scissor) {
        engine::SceneObject* object = world.Find(scissor);
        if (!object) return -1.0f;
        std::vector<engine::MeshRenderer*> renderers;
        object->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
        float glow = 0.0f;
        for (engine::MeshRenderer* renderer : renderers)
            for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
                const engine::Color e = renderer->GetSharedMaterial(slot)->emission;
                glow = std::max(glow, e.r - e.g);
            }
        return glow;
    }
    // Whether the scissor's left handle is drawn more red than blue.
    bool HandleIsRed(const std::string& scissor) {
        engine::SceneObject* object = world.Find(scissor);
        engine::Transform* handle = object ? object->GetTransform().Find("Blades/BladeLeft/Handle") : nullptr;
        auto* renderer = handle ? handle->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) return false;
        const engine::Color c = renderer->GetSharedMaterial()->color;
        return c.r > c.b;
    }
    engine::ParticleEffect* SparksOf(const std::string& rope) {
        engine::SceneObject* object = world.Find(rope);
        Rope* r = object ? object->GetComponent<Rope>() : nullptr;
        return r && r->cutParticle ? r->cutParticle->GetComponent<engine::ParticleEffect>() : nullptr;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_F(ScissorFeedbackTest, ATapTicksACutSnipsAndATurnBackBumpsAndFlashesRed) {
    Play();
    engine::LogCapture log;
    engine::Haptics::ClearImpacts();

    // Blue first: it meets the red rope and turns back.
    Tap("Scissor_Blue");
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Tap"), 1) << "the tap was not heard";
    EXPECT_EQ(engine::Haptics::Impacts(), std::vector<HapticType>{HapticType::Light});
    EXPECT_EQ(Glow("Scissor_Blue"), 0.0f) << "glowing before anything went wrong";
    float brightest = 0.0f;
    for (int i = 0; i < 90 && !log.Contains(LogLevel::Info, "Hit! Turn Back"); ++i) Frames(1);
    ASSERT_TRUE(log.Contains(LogLevel::Info, "Hit! Turn Back"));
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound WrongHit"), 1);
    EXPECT_EQ(engine::Haptics::Impacts(), (std::vector<HapticType>{HapticType::Light, HapticType::Heavy}));
    brightest = Glow("Scissor_Blue");
    EXPECT_GT(brightest, 0.35f) << "no red flash as it turned back";
    EXPECT_TRUE(HandleIsRed("Scissor_Blue")) << "the flash is not red";
    Frames(9);  // 0.15 s on: fading
    EXPECT_LT(Glow("Scissor_Blue"), brightest);
    EXPECT_GT(Glow("Scissor_Blue"), 0.05f) << "the flash was over at once";
    Frames(30);  // 0.65 s on: its own look again
    EXPECT_EQ(Glow("Scissor_Blue"), 0.0f) << "still glowing after the flash";
    EXPECT_FALSE(HandleIsRed("Scissor_Blue")) << "not blue again after the flash";
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Cut"), 0) << "a turn back is no cut";
    Frames(90);  // back at its place

    // Red cuts its rope: a snip, a medium impact and the rope's sparks.
    engine::ParticleEffect* sparks = SparksOf("Rope_Red");
    ASSERT_NE(sparks, nullptr);
    Tap("Scissor_Red");
    for (int i = 0; i < 90 && !log.Contains(LogLevel::Trace, "sound Cut"); ++i) Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Tap"), 2);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Cut"), 1) << "the cut was not heard";
    EXPECT_EQ(engine::Haptics::Impacts(),
              (std::vector<HapticType>{HapticType::Light, HapticType::Heavy, HapticType::Light, HapticType::Medium}));
    Frames(12);
    EXPECT_TRUE(sparks->IsAlive()) << "the cut threw no sparks";
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound WrongHit"), 1) << "a cut is no turn back";
}

TEST_F(ScissorFeedbackTest, WithSoundAndHapticsSwitchedOffTheTapsAreNeitherHeardNorFelt) {
    SoundAndHapticsOff();
    ASSERT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 0);
    ASSERT_EQ(engine::Preferences::Shared().GetInt("HapticsPreference", 1), 0);
    Play();
    engine::LogCapture log;
    engine::Haptics::ClearImpacts();

    Tap("Scissor_Blue");
    for (int i = 0; i < 90 && !log.Contains(LogLevel::Info, "Hit! Turn Back"); ++i) Frames(1);
    ASSERT_TRUE(log.Contains(LogLevel::Info, "Hit! Turn Back"));
    EXPECT_GT(Glow("Scissor_Blue"), 0.35f) << "the flash is seen whatever the switches say";
    Frames(120);
    Tap("Scissor_Red");
    Frames(60);
    engine::SceneObject* red = world.Find("Rope_Red");
    ASSERT_TRUE(!red || red->GetComponent<Rope>()->IsCompleted()) << "the red rope was not cut";
    for (const char* sound : {"sound Tap", "sound Cut", "sound WrongHit"})
        EXPECT_EQ(log.Count(LogLevel::Trace, sound), 0) << sound << " with sound off";
    EXPECT_TRUE(engine::Haptics::Impacts().empty()) << "felt with haptics off";
    EXPECT_FALSE(log.Contains(LogLevel::Trace, "haptic light"));
}

// The settings switches latch with a sound of their own, not a button's click; turning the
// sound off is the one flip that is not heard.
TEST_F(ScissorFeedbackTest, TheSettingsSwitchesLatchWhenFlipped) {
    Tap("SettingsBtn");
    Frames(30);
    engine::LogCapture log;
    Tap("HapticsSwitch");
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Switch"), 1);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Button"), 0) << "a switch clicks like a button";
    Tap("NotificationsSwitch");
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Switch"), 2);
    Tap("SoundSwitch");
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Switch"), 2) << "heard as the sound went off";
    Tap("SoundSwitch");
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Trace, "sound Switch"), 3) << "not heard as the sound came back";
}

}  // namespace
