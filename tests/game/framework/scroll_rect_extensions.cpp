// ScrollRectExtensions: a rectangle measured in another's space, scroll distances
// in the scroll view's normalised units, a child brought to the middle of a row
// (never scrolled past the ends), and the content position that shows a child.
#include "game/framework/scroll_rect_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/param_names.hpp"

using Halvane::Scripts::Helpers::ScrollRectExtensions;
using namespace engine;

namespace {

// A 400-unit wide viewport over a row `contentWidth` wide, anchored at its left edge;
// the row holds cells 100 wide every 150 units, the first one's middle 75 from its left.
class ScrollExtensionsTest : public ui_testing::UiTest {
protected:
    void Build(float contentWidth, int cells) {
        Canvas* canvas = MakeCanvas();
        view = &Element("View", RectOf(canvas), {400, 300});
        view->Object()->AddComponent<Image>();
        scroll = view->Object()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = &Element("Row", *view, {contentWidth, 300}, {0, 0}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
        scroll->content = content;
        for (int i = 0; i < cells; ++i)
            row.push_back(&Element("Cell", *content, {100, 200}, {75.0f + 150.0f * i, 0}, {0, 0.5f}, {0, 0.5f}));
        Frame();
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> row;
};

TEST_F(ScrollExtensionsTest, ARectangleIsMeasuredInTheOtherOnesSpace) {
    Build(1000, 3);
    const Bounds box = ScrollRectExtensions::TransformBoundsTo(row[1], view->GetTransform());
    // The view's pivot is its middle: its left edge is at -200, the row starts there.
    EXPECT_NEAR(box.center.x, -200.0f + 225.0f, 1e-3f);
    EXPECT_NEAR(box.Size().x, 100.0f, 1e-3f);
    EXPECT_NEAR(box.Size().y, 200.0f, 1e-3f);
    EXPECT_EQ(ScrollRectExtensions::TransformBoundsTo(nullptr, view->GetTransform()), Bounds{});
}

struct DistanceCase {
    const char* what;
    float contentWidth;
    int axis;
    float distance;
    float normalised;
};

class ScrollDistances : public ScrollExtensionsTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(ScrollDistances, ADistanceIsMeasuredAgainstTheHiddenPartOfTheContent) {
    const DistanceCase& c = GetParam();
    Build(c.contentWidth, 0);
    EXPECT_NEAR(ScrollRectExtensions::NormalizeScrollDistance(*scroll, c.axis, c.distance), c.normalised, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollDistances,
    ::testing::Values(DistanceCase{"300 of 600 hidden is half", 1000, 0, 300, 0.5f},
                      DistanceCase{"backwards is negative", 1000, 0, -150, -0.25f},
                      DistanceCase{"content as wide as the view does not scroll", 400, 0, 300, 0.0f},
                      DistanceCase{"content narrower than the view does not scroll", 250, 0, 300, 0.0f},
                      DistanceCase{"the content is as tall as the view", 1000, 1, 50, 0.0f},
                      DistanceCase{"no depth to scroll through", 1000, 2, 50, 0.0f},
                      DistanceCase{"an axis that is none of the three", 1000, 3, 50, 0.0f}),
    testing_support::NamedByWhat());

struct CentreCase {
    const char* what;
    int cell;
    float startAt;
    float endsAt;
};

class ScrollCentres : public ScrollExtensionsTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(ScrollCentres, ACellComesToTheMiddleAsFarAsTheRowReaches) {
    const CentreCase& c = GetParam();
    Build(1000, 6);  // cells' middles at 75, 225, ... 825; 600 hidden
    scroll->SetHorizontalNormalizedPosition(c.startAt);
    Frame();
    ScrollRectExtensions::ScrollToCenter(*scroll, row[c.cell]);
    EXPECT_NEAR(scroll->NormalizedPosition().x, c.endsAt, 1e-4f);
    EXPECT_GE(scroll->NormalizedPosition().x, 0.0f);
    EXPECT_LE(scroll->NormalizedPosition().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollCentres,
    ::testing::Values(CentreCase{"a middle cell from the start", 3, 0.0f, (525.0f - 200.0f) / 600.0f},
                      CentreCase{"the same from the far end", 3, 1.0f, (525.0f - 200.0f) / 600.0f},
                      CentreCase{"the first cell stops at the left end", 0, 0.5f, 0.0f},
                      CentreCase{"the last cell stops at the right end", 5, 0.0f, 1.0f}),
    testing_support::NamedByWhat());

TEST_F(ScrollExtensionsTest, ACellBehindAnotherIsNotMovedInAShortRow) {
    Build(300, 2);  // all of the row shows: nothing to scroll
    ScrollRectExtensions::ScrollToCenter(*scroll, row[1]);
    EXPECT_EQ(scroll->NormalizedPosition().x, 0.0f);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);
}

TEST_F(ScrollExtensionsTest, TheSnapPositionIsMinusTheViewsAndTheChildsPlaces) {
    Build(1000, 3);
    view->SetAnchoredPosition({30, -20});
    row[2]->SetAnchoredPosition({375, 10});  // not laid out yet: the snap lays it out first
    const glm::vec2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, *row[2]);
    const glm::vec3 viewAt = view->GetTransform().LocalPosition();
    const glm::vec3 childAt = row[2]->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(snap.x, -(viewAt.x + childAt.x));
    EXPECT_FLOAT_EQ(snap.y, -(viewAt.y + childAt.y));
    EXPECT_NEAR(viewAt.x, 30.0f, 1e-3f) << "the view was not laid out before the reading";
}

}  // namespace
