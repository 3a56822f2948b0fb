// Button: how it answers the finger. A press shrinks it, the release springs it
// back past its size and settles, a release near the edge of the shrunk button
// still clicks, a press dragged off it springs back without a click, and every
// click is raised once in its own world for the game's click sound.
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class ButtonTest : public ui_testing::UiTest {
protected:
    ButtonTest() {
        canvas = MakeCanvas();
        // 200 x 200 canvas units, 100 x 100 pixels, in the middle of the screen.
        Image* image = Element("Button", RectOf(canvas), {200, 200}).Object()->AddComponent<Image>();
        button = image->Object()->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        ListenToClicks(*image, clicked);
    }
    void ListenToClicks(Component& owner, int& count) {
        Button::Clicked.Listen(owner, [&count, this](Button& b) {
            EXPECT_EQ(&b, button);
            ++count;
        });
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }
    // Steps `seconds` of frames and gives the largest scale seen on the way.
    float LargestOver(float seconds) {
        float largest = Scale();
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frame();
            largest = std::max(largest, Scale());
        }
        return largest;
    }

    static constexpr glm::vec2 kCentre{270, 480};  // pixels
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    int clicked = 0;  // raises of Button::Clicked heard
};

TEST_F(ButtonTest, APressShrinksItAndTheReleaseSpringsItBackPastItsSizeAndSettles) {
    button->GetTransform().SetLocalScale(glm::vec3(1.5f));  // its size at rest need not be 1
    Press(kCentre);
    EXPECT_LT(Scale(), 1.5f) << "the press frame already moves it";
    LargestOver(Button::kPressInSeconds + 0.05f);
    EXPECT_FLOAT_EQ(Scale(), 1.5f * button->pressScale) << "held";
    EXPECT_EQ(clicks, 0);

    Release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, 1);
    const float largest = LargestOver(Button::kSpringBackSeconds + 0.05f);
    EXPECT_GT(largest, 1.5f) << "the spring overshoots its size";
    EXPECT_FLOAT_EQ(Scale(), 1.5f) << "and settles on it";
    EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1.5f));
}

TEST_F(ButtonTest, ALiftNearTheEdgeOfTheShrunkButtonStillClicks) {
    // 4 pixels inside its edge at rest: outside it once shrunk to nine tenths.
    const glm::vec2 nearEdge = kCentre + glm::vec2(46, 0);
    Press(nearEdge);
    LargestOver(0.2f);
    ASSERT_LT(Scale(), 0.95f);
    Release(nearEdge);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, 1);
    EXPECT_LT(Scale(), 1.0f) << "the spring starts from the held size";
}

TEST_F(ButtonTest, APressDraggedOffItSpringsBackWithoutAClick) {
    Press(kCentre);
    LargestOver(0.2f);
    MoveTo({20, 20});
    Release({20, 20});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicked, 0);
    LargestOver(Button::kSpringBackSeconds + 0.05f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, APressDuringTheSpringBackKeepsItsSizeAtRest) {
    Tap(kCentre);
    Frame();
    Frame();
    Press(kCentre);  // mid-spring
    LargestOver(0.2f);
    EXPECT_FLOAT_EQ(Scale(), button->pressScale) << "nine tenths of its size at rest, not of the size mid-spring";
    Release(kCentre);
    LargestOver(0.4f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicked, 2);
}

TEST_F(ButtonTest, ASwitchedOffHeldButtonGoesBackToItsSizeAtOnce) {
    Press(kCentre);
    LargestOver(0.2f);
    button->SetEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    LargestOver(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, APressScaleOfOneKeepsItStillButStillClicks) {
    button->pressScale = 1.0f;
    Press(kCentre);
    const float largest = LargestOver(0.1f);
    Release(kCentre);
    EXPECT_FLOAT_EQ(std::max(largest, LargestOver(0.3f)), 1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, 1);
}

TEST_F(ButtonTest, AClickIsRaisedOnlyInItsOwnWorld) {
    engine::World other;
    testing_support::SetUpTestWorld(other);
    engine::SceneObject* listener = engine::CreateUiObject(other, "Listener");
    int heardThere = 0;
    Button::Clicked.Listen(*listener->AddComponent<Image>(), [&heardThere](Button&) { ++heardThere; });
    Tap(kCentre);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(heardThere, 0);
}

}  // namespace
