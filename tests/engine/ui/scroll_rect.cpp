// ScrollRect: drag scrolling along the enabled axes, always clamped, and the
// normalized position read from and written to the content.
#include "engine/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class ScrollRectTest : public ui_testing::UiTest {
protected:
    // A 400 x 400 unit viewport (pixels 170..370 x 380..580) over a 1000 x 1200 content whose
    // pivot is its top-left corner, anchored at the viewport's top-left.
    ScrollRectTest() {
        // The view shows 400 units on 200 pixels, so one pixel of pointer travel is two units of
        // content travel. The content is larger than the view by 600 units across and 800 up,
        // which are the full scroll ranges in the tests below.
        Canvas* canvas = MakeCanvas();
        view = &Element("View", RectOf(canvas), {400, 400});
        view->Object()->AddComponent<Image>();
        scroll = view->Object()->AddComponent<ScrollRect>();
        content = &Element("Content", *view, {1000, 1200}, {0, 0}, {0, 1}, {0, 1}, {0, 1});
        scroll->content = content;
        // The frame runs after the content is assigned, so each test starts from a scroll rect
        // that has already been updated once.
        Frame();
    }
    // The start is in pixels and has to lie inside the view for the press to land on it, while the
    // end may lie far outside.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Press(from);
        MoveTo(from + (to - from) * 0.5f);
        MoveTo(to);
        Release(to);
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, StartsAtTheTopLeft) {
    // A normalized y of 1 is the top of the content and 0 the bottom, so the untouched position is
    // (0, 1), not (0, 0).
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0, 1));
    EXPECT_EQ(content->anchoredPosition, glm::vec2(0, 0));
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFinger) {
    Drag({300, 400}, {250, 500});  // 50 px left and 100 px up: 100 and 200 units
    EXPECT_NEAR(content->anchoredPosition.x, -100, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition.x, 100.0f / 600.0f, 1e-4f);
    EXPECT_NEAR(scroll->normalizedPosition.y, 1.0f - 200.0f / 800.0f, 1e-4f);
}

TEST_F(ScrollRectTest, DraggingPastTheEndsStopsAtTheEnds) {
    Drag({200, 400}, {200 + 1000, 400 - 1000});  // right and down, far past the top-left limit
    EXPECT_EQ(content->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0, 1));
    // Unclamped, this would move the content 4720 units left and 5220 up; it stops at the free 600
    // and 800.
    Drag({360, 390}, {-2000, 3000});
    EXPECT_NEAR(content->anchoredPosition.x, -600, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(1, 0));
}

TEST_F(ScrollRectTest, ADisabledAxisDoesNotMove) {
    scroll->horizontal = false;
    Drag({300, 400}, {250, 500});
    EXPECT_EQ(content->anchoredPosition.x, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionsAreClampedAndRoundTrip) {
    // Applied at once, with no frame between: x is 0.5 * 600 to the left, y is (1 - 0.25) * 800
    // up.
    scroll->SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(content->anchoredPosition.x, -300, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.25f, 1e-5f);
    scroll->SetNormalizedPosition({-1, 7});
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0, 1));
    scroll->normalizedPosition = {1, 0};  // written as a field: applied by the next frame
    Frame();
    EXPECT_NEAR(content->anchoredPosition.x, -600, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
}

TEST_F(ScrollRectTest, ContentMovedPastItsLimitsByCodeIsClampedNextFrame) {
    // Each axis is clamped by itself: x is pulled back to -600, while y stays at 100 because it
    // lies within 0..800.
    content->SetAnchoredPosition({-5000, 100});
    Frame();
    EXPECT_NEAR(content->anchoredPosition.x, -600, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewportRestsAtTheTopLeft) {
    // With 300 x 200 in a 400 x 400 view there is no free range to divide by, so the position has
    // to fall back to (0, 1).
    content->SetSizeDelta({300, 200});
    content->SetAnchoredPosition({50, -100});
    Frame();
    EXPECT_EQ(content->anchoredPosition, glm::vec2(0, 0));
    Drag({300, 400}, {250, 500});
    EXPECT_EQ(content->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0, 1));
}

}  // namespace
