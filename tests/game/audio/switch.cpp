// The settings switch as a player taps it: the handle slides across in about
// a tenth of a second, changes picture on arrival, and the switch takes no
// tap until then; SetSwitch shows a state at once.
#include "game/audio/switch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/scene_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/audio_components.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;

namespace {

// A switch in the middle of the screen: a track with its handle, and the tap area over it
// whose scene binding notes each click in the journal.
std::string SwitchScene(const std::string& isOnField = R"("isOn": false)") {
    return R"({"objects": [
        {"name": "Settings", "components": [{"type": "Recorder", "label": "settings"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Switch", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
              {"type": "Switch", "switchHandle": "Canvas/Switch/Track/Handle", "switchOn": "switch_on",
               "switchOff": "switch_off", "_button": "Canvas/Switch/Tap", "_slider": "Canvas/Switch/Track", )" +
           isOnField + R"(}],
           "children": [
            {"name": "Track", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image"}, {"type": "Slider", "handleRect": "Canvas/Switch/Track/Handle"}],
             "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [50, 100]},
                {"type": "Image", "sprite": "switch_off"}]}]},
            {"name": "Tap", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                {"type": "Image", "color": [1, 1, 1, 0]},
                {"type": "Button", "onClick": [{"target": "Settings", "component": "Recorder", "operation": "Say",
                                                "argument": "toggle"}]}]}
          ]}
        ]}
    ]})";
}

// The switch as the start screen has it: track, slider, button and switch all on one object.
std::string OneObjectSwitchScene() {
    return R"({"objects": [
        {"name": "Settings", "components": [{"type": "Recorder", "label": "settings"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Switch", "id": "switch", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
              {"type": "Switch", "switchHandle": "#handle", "switchOn": "switch_on", "switchOff": "switch_off",
               "_button": "#switch", "_slider": "#switch"},
              {"type": "Image"},
              {"type": "Slider", "handleRect": "#handle"},
              {"type": "Button", "onClick": [{"target": "Settings", "component": "Recorder", "operation": "Say",
                                              "argument": "toggle"}]}],
           "children": [{"name": "Handle", "id": "handle", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [50, 100]},
              {"type": "Image", "sprite": "switch_off", "raycastTarget": false}]}]}
        ]}
    ]})";
}

class SwitchTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        game::RegisterGameAudioComponents();
        testing_support::Journal().clear();
    }

    void Load(const std::string& scene = SwitchScene()) {
        ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("switch.json", scene)));
        control = world.Find("Canvas/Switch")->GetComponent<Switch>();
        button = world.Find("Canvas/Switch/Tap")->GetComponent<Button>();
        slider = world.Find("Canvas/Switch/Track")->GetComponent<Slider>();
        handle = world.Find("Canvas/Switch/Track/Handle")->GetComponent<Image>();
        Frame();  // the switch hooks itself to the button before its first frame
        ASSERT_EQ(events.PressTargetAt(kCentre), button);
    }
    // Clicks the scene binding has seen.
    static int Clicks() {
        int clicks = 0;
        for (const std::string& entry : testing_support::Journal()) clicks += entry == "settings:toggle";
        return clicks;
    }
    // Frames until the switch takes taps again (at most `limit`); the number it took.
    int FramesUntilIdle(int limit = 60) {
        int frames = 0;
        while (control->Sliding() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    static constexpr glm::vec2 kCentre{270, 480};
    Switch* control = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Image* handle = nullptr;
};

TEST_F(SwitchTest, SetSwitchShowsTheStateAtOnceAndLeavesTheButtonAsItWas) {
    Load();
    for (bool buttonEnabled : {true, false}) {
        SCOPED_TRACE(buttonEnabled ? "button enabled" : "button disabled");
        button->SetEnabled(buttonEnabled);
        control->SetSwitch(true);
        EXPECT_TRUE(control->IsOn());
        EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "the handle at the right";
        EXPECT_EQ(handle->sprite, "switch_on");
        EXPECT_FALSE(control->Sliding());
        EXPECT_EQ(button->Enabled(), buttonEnabled);

        control->SetSwitch(false);
        EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
        EXPECT_EQ(handle->sprite, "switch_off");
        EXPECT_EQ(button->Enabled(), buttonEnabled);
    }
}

TEST_F(SwitchTest, ATapSlidesTheHandleAcrossAndChangesItsPictureOnArrival) {
    Load();
    Tap(kCentre);
    EXPECT_TRUE(control->IsOn());
    EXPECT_EQ(Clicks(), 1) << "the scene's binding runs on the same tap";
    EXPECT_FALSE(button->Enabled());

    float last = slider->Value();
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 1.0f);
    EXPECT_EQ(handle->sprite, "switch_off") << "the old picture while it slides";
    int frames = 1;  // the release frame moved it first
    while (handle->sprite == "switch_off" && frames < 60) {
        Frame();
        ++frames;
        EXPECT_GE(slider->Value(), last);
        last = slider->Value();
    }
    EXPECT_EQ(handle->sprite, "switch_on");
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    const float seconds = static_cast<float>(frames) / 60.0f;
    EXPECT_GE(seconds, 0.09f);
    EXPECT_LE(seconds, 0.14f) << "about a tenth of a second";
    EXPECT_TRUE(button->Enabled()) << "the button is back by the end of the arrival frame";
    EXPECT_FALSE(control->Sliding());

    Tap(kCentre);
    EXPECT_FALSE(control->IsOn());
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(handle->sprite, "switch_off");
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(SwitchTest, ATapDuringTheSlideIsIgnored) {
    Load();
    Tap(kCentre);
    Tap(kCentre);  // two frames later, still sliding
    EXPECT_TRUE(control->IsOn());
    EXPECT_EQ(Clicks(), 1) << "the locked button doesn't click, so the setting isn't toggled twice";
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(handle->sprite, "switch_on");
    EXPECT_TRUE(button->Enabled());
}

// However a slide is cut short, the switch lands on its state and takes taps again.
TEST_F(SwitchTest, ASlideCutShortEndsWithTheButtonEnabled) {
    struct Case {
        const char* name;
        void (*cut)(Switch&);
        bool expectedOn;
    };
    const Case cases[] = {
        {"SetSwitch(false)", [](Switch& s) { s.SetSwitch(false); }, false},
        {"SetSwitch(true)", [](Switch& s) { s.SetSwitch(true); }, true},
        {"hidden", [](Switch& s) { s.Object()->SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        Tap(kCentre);
        ASSERT_TRUE(control->Sliding());
        c.cut(*control);
        EXPECT_FALSE(control->Sliding());
        EXPECT_EQ(control->IsOn(), c.expectedOn);
        EXPECT_FLOAT_EQ(slider->Value(), c.expectedOn ? 1.0f : 0.0f);
        EXPECT_EQ(handle->sprite, c.expectedOn ? "switch_on" : "switch_off");
        EXPECT_TRUE(button->Enabled());
        Frame();
        EXPECT_FLOAT_EQ(slider->Value(), c.expectedOn ? 1.0f : 0.0f) << "nothing slides on afterwards";
        control->Object()->SetActive(true);
        world.Destroy(world.Find("Canvas"));
        Frame();
    }
}

// A press lands on the track as much as on the button; the track must not take it, or its handle
// jumps under the finger and the setting never changes.
TEST_F(SwitchTest, APressOnASwitchWhoseTrackSharesTheButtonsObjectFlipsIt) {
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("switch_one.json", OneObjectSwitchScene())));
    control = world.Find("Canvas/Switch")->GetComponent<Switch>();
    button = control->GetComponent<Button>();
    slider = control->GetComponent<Slider>();
    handle = world.Find("Canvas/Switch/Handle")->GetComponent<Image>();
    Frame();
    EXPECT_EQ(events.PressTargetAt(kCentre), button);

    Tap(kCentre);
    EXPECT_TRUE(control->IsOn());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_LT(slider->Value(), 0.5f) << "sliding from 0, not jumped to the finger";
    Tap(kCentre);  // mid-slide: the locked button swallows it, the track does not take it either
    EXPECT_EQ(Clicks(), 1);
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(handle->sprite, "switch_on");

    Tap({kCentre.x - 40, kCentre.y});  // off-centre, where the track's left end is
    EXPECT_FALSE(control->IsOn());
    FramesUntilIdle();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(handle->sprite, "switch_off");
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(SwitchTest, OlderSceneDataNamesTheStateUnderscoreIsOn) {
    Load(SwitchScene(R"("_isOn": true)"));
    EXPECT_TRUE(control->IsOn());
}

}  // namespace
