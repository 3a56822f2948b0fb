// CanvasGroup: opacity multiplying down the hierarchy, and the interactable flag.
#include "engine/ui/canvas_group.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Builds small nested panels with groups on them and reads what reaches the graphic or button
// below. Opacity is checked as a product along the chain of parents, and the interactable flag by
// tapping a button whose group sits on its parent.
class CanvasGroupTest : public ui_testing::UiTest {};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheHierarchyIntoTheGraphics) {
    Canvas* canvas = MakeCanvas();
    RectTransform& outer = Element("Outer", RectOf(canvas), {100, 100});
    RectTransform& inner = Element("Inner", outer, {100, 100});
    RectTransform& leaf = Element("Leaf", inner, {100, 100});
    auto* outerGroup = outer.Object()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner.Object()->AddComponent<CanvasGroup>();
    auto* image = leaf.Object()->AddComponent<Image>();
    outerGroup->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    image->color = {1, 0, 0, 0.8f};

    // 0.5 * 0.5 = 0.25 for the groups, and the image's own 0.8 brings it to 0.2. No frame is
    // stepped between setting and reading, so the product has to reflect the current values at
    // once.
    EXPECT_FLOAT_EQ(innerGroup->EffectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
    EXPECT_EQ(image->EffectiveColor(), Color(1, 0, 0, 0.2f));

    // The inner factor drops out of the product: 0.5 * 0.8 = 0.4.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f) << "a disabled group has no effect";
    outerGroup->alpha = 0.0f;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.0f);
}

TEST_F(CanvasGroupTest, AGroupThatIsNotInteractableLocksEveryControlBelowIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform& panel = Element("Panel", RectOf(canvas), {400, 400});
    RectTransform& inner = Element("Inner", panel, {200, 200});
    // The button needs a graphic on its object, since the pointer finds controls through the
    // graphics it hits.
    inner.Object()->AddComponent<Image>();
    auto* button = inner.Object()->AddComponent<Button>();
    auto* group = panel.Object()->AddComponent<CanvasGroup>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });

    // Set on the panel, one level above the button, so the lock has to be looked up through the
    // parents. Setting it back makes the same button work again.
    group->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->AcceptsPointer());
    group->interactable = true;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
