// TextLabel: its text laid out in its rectangle, again when either changes.
#include "engine/ui/text_label.hpp"

#include <gtest/gtest.h>

#include "engine/ui/font.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class TextLabelTest : public ui_testing::UiTest {
protected:
    TextLabelTest() {
        rect = &Element("Level", RectOf(MakeCanvas()), {600, 200});  // local -300..300 x -100..100
        label = rect->Object()->AddComponent<TextLabel>();
        label->fontSize = 100;
        label->alignment = TextAlignment::TopLeft;
    }
    RectTransform* rect = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(TextLabelTest, LaysOutInTheRectanglesLocalSpace) {
    label->SetText("LEVEL 7");
    const TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].left, -300);
    // The rectangle's top is at y = 100 and y points up, so the first baseline lies one ascent
    // below it.
    EXPECT_NEAR(layout.lines[0].baseline, 100 - Font::Regular().Ascent(100), 1e-3f);
}

// Text and rectangle change through setters, font size and colour through plain fields. Layout()
// has to notice both kinds, or it would hand back stale lines.
TEST_F(TextLabelTest, ANewTextOrSizeOrRectangleLaysOutAgain) {
    label->SetText("Tap to Start");
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    rect->SetSizeDelta({400, 200});
    EXPECT_EQ(label->Layout().lines.size(), 2u) << "narrower: wraps";
    label->SetText("Tap");
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    // Only the first baseline is checked, as it depends on the font size and not on where the
    // enlarged word may break.
    label->fontSize = 400;
    EXPECT_NEAR(label->Layout().lines[0].baseline, 100 - Font::Regular().Ascent(400), 1e-3f);
    // The colour is stored in every glyph, so a new colour alone must refresh the layout.
    label->color = {1, 0, 0, 1};
    EXPECT_EQ(label->Layout().glyphs[0].color, Color(1, 0, 0, 1));
}

// The two parts come from different layouts: x is the width of the text on one line, more than the
// 400 available, and y is the height of the two lines it wraps into.
TEST_F(TextLabelTest, PreferredSizeIsTheUnwrappedWidthAndTheLaidOutHeight) {
    rect->SetSizeDelta({400, 200});
    label->SetText("Tap to Start");
    const glm::vec2 preferred = label->PreferredSize();
    EXPECT_GT(preferred.x, 400.0f);
    EXPECT_NEAR(preferred.y, 2 * Font::Regular().LineHeight(100), 1e-3f);
}

TEST_F(TextLabelTest, LabelsAreNoRaycastTargetsUnlessAsked) {
    EXPECT_FALSE(label->raycastTarget);
    // The pixel is the centre of the label, so a label that took raycasts would be hit here.
    EXPECT_FALSE(events.IsPointerOverUI({270, 480}));
}

}  // namespace
