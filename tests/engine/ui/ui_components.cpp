// The interface components as scene files name them: every type and field
// registered under the names the code uses, bindings on buttons included.
#include "engine/ui/ui_components.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_label.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;

namespace {

// Scene text is written to a temporary file, loaded into the world inherited from the base
// fixture, and the components it produced are read back and compared. One test follows a file that
// loads, with objects referring to each other by name and a button binding that runs. The other
// two follow files that are refused, and compare the single error logged. SetUp must run before a
// load, since the files can name component types only once they are registered. The journal is
// shared between tests, so it starts empty each time.
class UiComponentsTest : public ui_testing::UiTest {
protected:
    // The base constructor has already registered the interface types by now; this adds the test
    // components. Leftover journal entries would break the exact comparison after the click.
    void SetUp() override {
        testing_support::RegisterTestComponents();
        testing_support::Journal().clear();
    }
};

// The objects serve each other as targets: "Level" is a fill rectangle, a scroll content and a
// text component, and "Start" a handle, a viewport and a placeholder. Renaming either one in the
// text means changing every reference to it as well.
TEST_F(UiComponentsTest, SceneFilesSetEveryWidgetByItsFieldNames) {
    auto path = testing_support::WriteTempFile("widgets.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "Recorder", "label": "manager"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5, "sortingOrder": 3},
            {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}, {"type": "RectMask"}]},
        {"name": "Start", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
            {"type": "Image", "sprite": "button_green", "color": "#80ff00ff", "raycastTarget": false,
             "preserveAspect": true, "imageType": "Filled", "fillAmount": 0.25},
            {"type": "Button", "interactable": false,
             "onClick": [{"target": "Manager", "component": "Recorder", "operation": "Say", "argument": "start"}]}]},
        {"name": "Level", "components": [{"type": "RectTransform"},
            {"type": "TextLabel", "text": "LEVEL 7", "fontSize": 70, "color": [1, 0.5, 0, 1],
             "alignment": "BottomRight", "wrap": false, "richText": false, "raycastTarget": true}]},
        {"name": "Volume", "components": [{"type": "RectTransform"},
            {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4.4,
             "fillRect": "Level", "handleRect": "Start", "interactable": true}]},
        {"name": "List", "components": [{"type": "RectTransform"},
            {"type": "ScrollRect", "content": "Level", "viewport": "Start", "horizontal": false, "vertical": true,
             "normalizedPosition": [0, 0.5]}]},
        {"name": "Mail", "components": [{"type": "RectTransform"},
            {"type": "InputField", "text": "hello", "characterLimit": 3, "textComponent": "Level",
             "placeholder": "Start", "interactable": true}]}
    ]})");
    // Stops the test on a refused file, because the lookups below use the found objects and
    // components without a null check.
    ASSERT_TRUE(LoadSceneFile(world, path));

    auto* canvas = world.Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, glm::vec2(720, 1280));
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(canvas->sortingOrder, 3);
    auto* group = world.Find("Canvas")->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_NE(world.Find("Canvas")->GetComponent<RectMask>(), nullptr);

    auto* image = world.Find("Start")->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "button_green");
    // The colour is given as hex text here and as a list of numbers on the label. The red byte 80
    // is 128 in decimal, so the channel is 128/255, about 0.502.
    EXPECT_NEAR(image->color.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    auto* button = world.Find("Start")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    ASSERT_EQ(button->onClick.size(), 1u);
    // Calling Click directly runs the binding even though the button was loaded with interactable
    // false.
    button->Click();
    // The whole list is compared, so order and count both matter: Awake and OnEnable come from the
    // load, then the click passes "start" to Say, which is journalled behind the recorder's label.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"manager:Awake", "manager:OnEnable", "manager:start"}));

    auto* label = world.Find("Level")->GetComponent<TextLabel>();
    EXPECT_EQ(label->fontSize, 70.0f);
    EXPECT_EQ(label->alignment, TextAlignment::BottomRight);
    EXPECT_FALSE(label->wrap);
    EXPECT_TRUE(label->raycastTarget);

    auto* slider = world.Find("Volume")->GetComponent<Slider>();
    // The file gives 4.4, and wholeNumbers rounds it to 4 within the range 0 to 10.
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    // A rectangle reference resolves to the named object's own transform, so the addresses are
    // equal.
    EXPECT_EQ(slider->fillRect.Get(), &world.Find("Level")->GetTransform());

    auto* scroll = world.Find("List")->GetComponent<ScrollRect>();
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->content.Get(), &world.Find("Level")->GetTransform());
    EXPECT_EQ(scroll->viewport.Get(), &world.Find("Start")->GetTransform());

    auto* field = world.Find("Mail")->GetComponent<InputField>();
    EXPECT_EQ(field->text, "hel") << "cut to the limit when it comes alive";
    EXPECT_EQ(field->textComponent.Get(), label);
    // The field's type decides what a name resolves to: "Start" gives its Image here, but its
    // transform as the scroll viewport above.
    EXPECT_EQ(field->placeholder.Get(), image);
}

TEST_F(UiComponentsTest, AMisspelledWidgetFieldRefusesTheFile) {
    auto path = testing_support::WriteTempFile("bad.json", R"({"objects": [
        {"name": "Start", "components": [{"type": "RectTransform"}, {"type": "Image", "colour": [1, 1, 1, 1]}]}
    ]})");
    // The capture has to exist before the load, since the error is logged during it.
    LogCapture log;
    EXPECT_FALSE(LoadSceneFile(world, path));
    // Exactly one error is expected, and the assertion also guards the index 0 used next.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // The message leads from the object to the component to the field, which is enough to find the
    // slip in a large file.
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("Start: Image.colour: unknown field"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
}

// Here the field name is right and its value is wrong, so the refusal comes from reading the enum.
TEST_F(UiComponentsTest, AnUnknownAlignmentNameRefusesTheFile) {
    auto path = testing_support::WriteTempFile("bad.json", R"({"objects": [
        {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "TextLabel", "alignment": "Centre"}]}
    ]})");
    LogCapture log;
    EXPECT_FALSE(LoadSceneFile(world, path));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // The message names the enum type and quotes the rejected text.
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("no TextAlignment is named \"Centre\""), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
}

}  // namespace
