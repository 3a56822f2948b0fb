// The buttons of the main and runner scenes answer a press as a player meets
// them: pressed at their place on the screen, each shrinks while held, springs
// back once the finger lifts, and its click is heard as the sound manager's
// button sound (a "# sound Button" trace line; a settings switch's latch instead,
// "# sound Switch"). With sound off the tween still plays and nothing is heard; a
// press dragged off a button does not click.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ButtonClicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        engine::Log::SetTracing(true);  // the sounds heard are trace lines
    }
    void TearDown() override { engine::Log::SetTracing(false); }

    // A new player's start of a scene; the main scene's day calendar is closed with its cross.
    void Open(const std::string& scene) {
        ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / scene).string()));
        Frames(2);
        if (scene == "Main.json") {
            ASSERT_TRUE(testing_support::CloseDailyCalendar(world));
        }
        Frames(30);  // the last tap's spring has settled
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // The button of that name, or a failure when it is not up.
    engine::Button* Find(const std::string& name) {
        engine::SceneObject* object = world.Find(name);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    glm::vec2 PlaceOf(engine::Button& button) {
        std::optional<glm::vec2> at = engine::WorldPointer::ScreenPointOf(world, *button.Object());
        EXPECT_TRUE(at.has_value()) << button.Object()->Name() << " is not on the screen";
        return at.value_or(glm::vec2(0.0f));
    }
    static float ScaleOf(const engine::Ref<engine::Button>& button) {
        return button ? button->GetTransform().LocalScale().x : 0.0f;
    }
    // A button's click, or the latch of a settings switch.
    int ClicksHeard(const engine::LogCapture& log) {
        return log.Count(engine::LogLevel::Trace, "sound Button") + log.Count(engine::LogLevel::Trace, "sound Switch");
    }

    // Presses the button at its place, holds it a fifth of a second, lifts the finger there
    // and watches it for a third of a second: its size held, the largest on the way back and
    // the size at the end, unless the click took it away with its screen (a restart reloads).
    struct Answer {
        float rest = 0.0f, held = 0.0f, largest = 0.0f, settled = 0.0f;
        int heardWhileHeld = 0, heard = 0;
        bool gone = false;
    };
    Answer PressAndLift(const std::string& name) {
        Answer answer;
        engine::Button* found = Find(name);
        EXPECT_NE(found, nullptr) << "no " << name << " up";
        if (!found) return answer;
        const engine::Ref<engine::Button> button(found);
        const glm::vec2 at = PlaceOf(*found);
        answer.rest = ScaleOf(button);
        engine::LogCapture log;
        engine::Input& input = engine::Input::Of(world);
        input.QueuePointerPress(at);
        Frames(12);
        answer.held = ScaleOf(button);
        answer.heardWhileHeld = ClicksHeard(log);
        input.QueuePointerRelease(at);
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            answer.largest = std::max(answer.largest, ScaleOf(button));
        }
        answer.settled = ScaleOf(button);
        answer.gone = !button;
        answer.heard = ClicksHeard(log);
        return answer;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

// A button of a scene and the taps that bring up the screen it is on.
struct SceneButton {
    const char* scene;
    const char* button;
    const char* before[2];  // tapped first, in order (null: nothing)
};

void PrintTo(const SceneButton& c, std::ostream* out) { *out << c.scene << " " << c.button; }

class EveryButtonTest : public ButtonClicksTest, public ::testing::WithParamInterface<SceneButton> {};

TEST_P(EveryButtonTest, ShrinksUnderTheFingerSpringsBackAndClicks) {
    const SceneButton& c = GetParam();
    Open(c.scene);
    for (const char* first : c.before) {
        if (!first) continue;
        ASSERT_TRUE(testing_support::TapOn(world, first));
        Frames(40);
    }
    const Answer answer = PressAndLift(c.button);
    EXPECT_NEAR(answer.held, 0.9f * answer.rest, 1e-4f) << "held";
    EXPECT_EQ(answer.heardWhileHeld, 0) << "a press alone is no click";
    EXPECT_EQ(answer.heard, 1) << "the click is heard once";
    if (answer.gone) return;
    EXPECT_GT(answer.largest, answer.rest) << "the spring overshoots";
    EXPECT_NEAR(answer.settled, answer.rest, 1e-4f) << "and settles on its size";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, EveryButtonTest,
    ::testing::Values(SceneButton{"Main.json", "SettingsBtn", {}}, SceneButton{"Main.json", "ContactBtn", {}},
                      SceneButton{"Main.json", "StagesBtn", {}}, SceneButton{"Main.json", "WardrobeBtn", {}},
                      SceneButton{"Main.json", "HapticsSwitch", {"SettingsBtn"}},
                      SceneButton{"Main.json", "NotificationsSwitch", {"SettingsBtn"}},
                      SceneButton{"Main.json", "ContactClose", {"ContactBtn"}},
                      SceneButton{"Main.json", "CloseStages", {"StagesBtn"}},
                      SceneButton{"Main.json", "SendBtn", {"ContactBtn"}},
                      SceneButton{"Main.json", "FaceTab", {"WardrobeBtn"}},
                      SceneButton{"Main.json", "CloseShop", {"WardrobeBtn"}},
                      SceneButton{"Main.json", "RestartButton", {"StartButton"}},
                      SceneButton{"Runner.json", "CharacterBtn", {}},
                      SceneButton{"Runner.json", "StartButton", {}}),
    [](const ::testing::TestParamInfo<SceneButton>& info) {
        std::string scene = info.param.scene;
        return scene.substr(0, scene.find('.')) + info.param.button;
    });

// The sound switch's own clicks (the one switch left out above) follow the setting it leaves: turning sound off is not heard,
// turning it back on is. A button pressed with sound off still shrinks and springs back.
TEST_F(ButtonClicksTest, WithSoundOffTheButtonsStillMoveButAreNotHeard) {
    Open("Main.json");
    ASSERT_TRUE(testing_support::TapOn(world, "SettingsBtn"));
    Frames(40);
    const Answer off = PressAndLift("SoundSwitch");
    EXPECT_EQ(off.heard, 0) << "the tap that turns sound off";
    EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundPreference", 1), 0);
    Frames(20);

    const Answer gear = PressAndLift("SettingsBtn");  // closes the panel, silently
    EXPECT_NEAR(gear.held, 0.9f * gear.rest, 1e-4f);
    EXPECT_GT(gear.largest, gear.rest);
    EXPECT_NEAR(gear.settled, gear.rest, 1e-4f);
    EXPECT_EQ(gear.heard, 0);

    ASSERT_TRUE(testing_support::TapOn(world, "SettingsBtn"));
    Frames(40);
    const Answer on = PressAndLift("SoundSwitch");
    EXPECT_EQ(on.heard, 1) << "the tap that turns sound back on";
}

TEST_F(ButtonClicksTest, APressDraggedOffTheGearNeitherClicksNorOpensTheSettings) {
    Open("Main.json");
    engine::Button* gear = Find("SettingsBtn");
    ASSERT_NE(gear, nullptr);
    const glm::vec2 at = PlaceOf(*gear);
    engine::LogCapture log;
    engine::Input& input = engine::Input::Of(world);
    input.QueuePointerPress(at);
    Frames(10);
    input.QueuePointerMove({270, 480});
    Frames(2);
    input.QueuePointerRelease({270, 480});
    Frames(30);
    EXPECT_EQ(ClicksHeard(log), 0);
    EXPECT_EQ(world.Find("SoundSwitch"), nullptr) << "the settings panel opened";
    EXPECT_FLOAT_EQ(gear->GetTransform().LocalScale().x, 1.0f) << "sprung back";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Trace, "state GameInProgress")) << "the start button took the release";
}

}  // namespace
