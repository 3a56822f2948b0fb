// What the stage's screens do when a game event is said: the counter swells on
// "Coin" and settles back however fast the coins come, and an effect shows on
// its event and hides again after its time, a later show keeping it up.
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/framework/game_event.hpp"
#include "game/game_setup.hpp"
#include "game/runner/pulse_on_event.hpp"
#include "game/runner/show_on_event.hpp"
#include "tests/support/test_world.hpp"

using Halvane::Scripts::Managers::Helpers::GameEvent;

namespace {

class EventReactionsTest : public ::testing::Test {
protected:
    EventReactionsTest() {
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
    }
    void Seconds(float s) {
        for (float t = 0.0f; t < s - 1e-4f; t += 0.01f) world.Step(0.01f);
    }
    engine::World world;
    engine::ActiveWorld inUse{world};
};

TEST_F(EventReactionsTest, TheCounterSwellsOnItsEventOnlyAndSettlesAtItsOwnSizeHoweverFastTheCoinsCome) {
    engine::SceneObject* counter = world.CreateObject("CoinsBar");
    counter->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* pulse = counter->AddComponent<PulseOnEvent>();
    pulse->EventName = "Coin";
    pulse->Scale = 1.5f;
    pulse->Seconds = 0.1f;
    world.Step(0.01f);

    GameEvent::Trigger("Fell");
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(counter->GetTransform().LocalScale().x, 2.0f) << "swelled on another event";

    GameEvent::Trigger("Coin");
    Seconds(0.1f);
    EXPECT_NEAR(counter->GetTransform().LocalScale().x, 3.0f, 0.05f) << "not at the top of the swell";
    // Coins faster than a swell: each starts again from the counter's own size.
    for (int i = 0; i < 10; ++i) {
        GameEvent::Trigger("Coin");
        Seconds(0.05f);
        EXPECT_LE(counter->GetTransform().LocalScale().x, 3.0f + 1e-3f) << "it grew with every coin";
    }
    Seconds(0.3f);
    EXPECT_NEAR(counter->GetTransform().LocalScale().x, 2.0f, 1e-3f);
}

TEST_F(EventReactionsTest, AnEffectShowsOnItsEventAndHidesAfterItsTimeALaterShowKeepingItUp) {
    engine::SceneObject* splash = world.CreateObject("Splash");
    splash->SetActive(false);
    auto* show = world.CreateObject("Hud")->AddComponent<ShowOnEvent>();
    show->EventName = "Fell";
    show->Shown = splash;
    show->Seconds = 0.5f;
    world.Step(0.01f);

    GameEvent::Trigger("Coin");
    EXPECT_FALSE(splash->ActiveSelf());
    GameEvent::Trigger("Fell");
    EXPECT_TRUE(splash->ActiveSelf());
    Seconds(0.3f);
    GameEvent::Trigger("Fell");  // shown again before the first show ends
    Seconds(0.3f);
    EXPECT_TRUE(splash->ActiveSelf()) << "the first show's end hid the second";
    Seconds(0.3f);
    EXPECT_FALSE(splash->ActiveSelf());

    show->Seconds = 0.0f;  // until someone else hides it
    GameEvent::Trigger("Fell");
    Seconds(5.0f);
    EXPECT_TRUE(splash->ActiveSelf());
}

}  // namespace
