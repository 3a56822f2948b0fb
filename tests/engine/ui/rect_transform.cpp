// RectTransform: anchors, pivot and offsets laid out inside the parent's
// rectangle, the transform they drive, and screen points mapped to local ones.
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/math/euler.hpp"
#include "engine/ui/text_label.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;

namespace {

// Checks how rectangles are laid out from anchors, pivot, offset and size delta, and when that
// layout runs. Elements hang under a canvas of 1080 x 1920 units shown on 540 x 960 pixels, so one
// unit is half a pixel unless a test resizes the screen. Tests change an element through setters,
// plain fields or its transform, run a frame or force an update, then compare its rectangle in the
// parent's space and in pixels. A per-world layout count shows whether frames did any layout work,
// and the last tests load or copy elements and check the same results.
void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what = "") {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

struct LayoutCase {
    const char* what;
    // Anchors are fractions of the parent's rectangle. The size is the parent's size times the
    // anchors' span, plus sizeDelta; anchoredPosition moves the pivot away from the same fraction
    // of the area between the anchors.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect rect;    // in the canvas's space: 1080 x 1920 units, origin at its centre
    UiRect screen;  // pixels on 540 x 960
};

class RectLayout : public ui_testing::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleInTheParentAndOnTheScreen) {
    const LayoutCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), c.sizeDelta, c.anchoredPosition, c.anchorMin, c.anchorMax, c.pivot);
    ExpectRect(rect.Rect(), c.rect, c.what);
    ExpectRect(rect.ScreenRect(), c.screen, c.what);
    // The canvas's own pivot is its centre, the origin of c.rect, so the pivot's place in that
    // space is also the local position.
    const glm::vec2 pivotPlace = c.rect.min + c.rect.size * c.pivot;
    EXPECT_NEAR(rect.LocalPosition().x, pivotPlace.x, 1e-3f) << c.what << ": the local position is the pivot";
    EXPECT_NEAR(rect.LocalPosition().y, pivotPlace.y, 1e-3f) << c.what;
}

// For "stretched with margins" the size is 1080 - 100 = 980 by 1920 - 200 = 1720. The centred
// pivot sits at (10, 20), so the lower-left corner is (10 - 490, 20 - 860) = (-480, -840). On the
// screen that is ((-480 + 540) / 2, (-840 + 960) / 2) = (30, 60), with both sizes halved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
                   {{-100, -50}, {200, 100}}, {{220, 455}, {100, 50}}},
        LayoutCase{"centred, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -200}, {200, 100},
                   {{0, -250}, {200, 100}}, {{270, 355}, {100, 50}}},
        LayoutCase{"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50},
                   {{-520, -930}, {100, 50}}, {{10, 15}, {50, 25}}},
        LayoutCase{"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100},
                   {{430, 850}, {100, 100}}, {{485, 905}, {50, 50}}},
        LayoutCase{"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {10, 20}, {-100, -200},
                   {{-480, -840}, {980, 1720}}, {{30, 60}, {490, 860}}},
        LayoutCase{"stretched with margins, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {50, 100}, {-100, -200},
                   {{-490, -860}, {980, 1720}}, {{25, 50}, {490, 860}}},
        LayoutCase{"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200},
                   {{-540, 760}, {1080, 200}}, {{0, 860}, {540, 100}}},
        LayoutCase{"left half", {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0},
                   {{-540, -960}, {540, 1920}}, {{0, 0}, {270, 960}}}));

class RectTransformTest : public ui_testing::UiTest {};

TEST_F(RectTransformTest, NestedRectanglesLayOutInTheirParentsSpace) {
    Canvas* canvas = MakeCanvas();
    // A 400 x 400 panel whose pivot is its bottom-left corner, placed 100 units right of the centre.
    RectTransform& panel = Element("Panel", RectOf(canvas), {400, 400}, {100, 0}, {.5f, .5f}, {.5f, .5f}, {0, 0});
    // Its upper-right quarter, inset by 10 units, centred pivot.
    RectTransform& quarter = Element("Quarter", panel, {-20, -20}, {0, 0}, {.5f, .5f}, {1, 1});
    ExpectRect(panel.Rect(), {{100, 0}, {400, 400}});
    // The anchors span 200 to 400 on both axes of the panel; less 20 units that is 180, centred at
    // 300, so it starts at 210.
    ExpectRect(quarter.Rect(), {{210, 210}, {180, 180}}, "in the panel's space, whose origin is its pivot");
    // The panel's origin is at (100, 0), so the corner is at (310, 210) in canvas units, which is
    // (155, 105) pixels from the screen's centre.
    ExpectRect(quarter.ScreenRect(), {{270 + 155, 480 + 105}, {90, 90}});
    EXPECT_NEAR(quarter.Position().x, 270 + (100 + 300) * 0.5f, 1e-3f) << "world position is the pivot, in pixels";

    // No frame runs between this and the check, so the query itself has to bring the child up to
    // date. The anchors now span 100 to 200, leaving 80 units or 40 pixels.
    panel.SetSizeDelta({200, 200});
    ExpectRect(quarter.ScreenRect(), {{270 + 105, 480 + 55}, {40, 40}}, "children follow their parent's new size");
}

TEST_F(RectTransformTest, FieldsWrittenDirectlyAreLaidOutByTheNextFrame) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {100, 100});
    // A plain write calls no setter, so the frame has to notice the new value by itself.
    rect.anchoredPosition = {200, 0};
    Frame();
    EXPECT_EQ(rect.Position(), glm::vec3(270 + 100, 480, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {100, 100}, {0, 0}, {0, 0}, {0, 0});
    // Sets the transform and not the layout fields. The update has to work the anchored position
    // back from it; laying out from the old fields would undo the move.
    rect.SetPosition({100, 200, 0});  // pixels
    rect.ForceUpdate();
    EXPECT_NEAR(rect.anchoredPosition.x, 200, 1e-3f) << "200 canvas units from the left edge";
    EXPECT_NEAR(rect.anchoredPosition.y, 400, 1e-3f);
    EXPECT_NEAR(rect.ScreenRect().Center().x, 100, 1e-3f);
    EXPECT_NEAR(rect.ScreenRect().Center().y, 200, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPlaceOrTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform& left = Element("Left", RectOf(canvas), {200, 200}, {-300, 0});
    RectTransform& right = Element("Right", RectOf(canvas), {200, 200}, {300, 0});
    RectTransform& item = Element("Item", left, {50, 50});
    const UiRect before = item.ScreenRect();
    // Keeping the world place means a new offset: the item's centre is at -300 and Right's is at
    // 300, so anchoredPosition.x becomes -600.
    item.SetParent(&right, true);
    ExpectRect(item.ScreenRect(), before, "world position stays");
    // Without keeping the world place the offset stays at -600, and the item lands 300 pixels left
    // of Left's centre.
    item.SetParent(&left, false);
    EXPECT_NEAR(item.ScreenRect().Center().x, left.ScreenRect().Center().x + (item.anchoredPosition.x * 0.5f), 1e-3f);
    EXPECT_NEAR(item.anchoredPosition.x, -600, 1e-3f) << "the offset it had under Right, kept under Left";
}

TEST_F(RectTransformTest, ScreenPointsRoundTripThroughLocalPoints) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {300, 200}, {50, -80}, {.5f, .5f}, {.5f, .5f}, {.2f, .7f});
    rect.SetLocalEulerAngles({0, 0, 30});
    rect.SetLocalScale({2, 1.5f, 1});
    // With this pivot the rectangle runs from (-60, -140) to (240, 60). The points are the pivot,
    // two opposite corners and one far outside, since the mapping is not limited to the rectangle.
    for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-60, -140), glm::vec2(240, 60), glm::vec2(-500, 900)}) {
        const glm::vec3 screen = rect.TransformPoint({local, 0});
        glm::vec2 back;
        ASSERT_TRUE(rect.ScreenPointToLocalPoint(glm::vec2(screen), back));
        EXPECT_NEAR(back.x, local.x, 1e-2f);
        EXPECT_NEAR(back.y, local.y, 1e-2f);
    }
    glm::vec2 pivot;
    ASSERT_TRUE(rect.ScreenPointToLocalPoint(glm::vec2(rect.Position()), pivot));
    // Local points are measured from the pivot, so the element's own position maps to zero
    // whatever its turn and scale.
    EXPECT_NEAR(glm::length(pivot), 0.0f, 1e-3f);
}

TEST_F(RectTransformTest, ContainsCountsTheLowerLeftEdgesButNotTheUpperRightOnes) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {200, 100});  // pixels (220, 455) to (320, 505)
    EXPECT_TRUE(rect.Contains({270, 480}));
    EXPECT_TRUE(rect.Contains({220, 455}));
    // Leaving out the right and top edges means that a point on the border between two touching
    // elements belongs to just one of them.
    EXPECT_FALSE(rect.Contains({320, 480}));
    EXPECT_FALSE(rect.Contains({270, 505}));
    EXPECT_FALSE(rect.Contains({219.9f, 480}));
}

TEST_F(RectTransformTest, AnElementTurnedEdgeOnHasNoLocalPoint) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {200, 100});
    // A quarter turn about y squeezes the rectangle into a line on the screen, so a screen point
    // has no single local point and the mapping must report failure.
    rect.SetLocalEulerAngles({0, 90, 0});
    glm::vec2 local;
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({270, 480}, local));
    EXPECT_FALSE(rect.Contains({270, 480}));
}

TEST_F(RectTransformTest, SetSizeKeepsTheAnchorsAndSetsTheOffsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {0, 0}, {0, 0}, {.25f, .25f}, {.75f, .75f});
    rect.SetSize({100, 100});
    EXPECT_EQ(rect.Size(), glm::vec2(100, 100));
    // The anchors span half the canvas, 540 x 960 units, and sizeDelta is what is added to that:
    // -440 and -860 for a 100 x 100 element.
    EXPECT_EQ(rect.sizeDelta, glm::vec2(100 - 540, 100 - 960));
}

// The layout runs only for what changed. A frame in which nothing changed lays nothing
// out, and after each kind of change the rectangles are those of the same interface
// built afresh and laid out whole.
struct PanelLayout {
    // The defaults describe the interface before a change; a case overrides just the values its
    // change affects.
    glm::vec2 leftSize{400, 600};
    glm::vec2 itemSize{200, 100};
    glm::vec2 itemAnchorMin{0.5f, 0.5f};
    glm::vec2 itemAnchorMax{0.5f, 0.5f};
    glm::vec2 itemPivot{0.5f, 0.5f};
    bool itemUnderRight = false;
    std::string text = "Tap";
};

// A canvas with two panels side by side, an item in one of them and a caption stretched over the item.
struct PanelScene {
    RectTransform* canvas = nullptr;
    RectTransform* left = nullptr;
    RectTransform* right = nullptr;
    RectTransform* item = nullptr;
    RectTransform* caption = nullptr;
    TextLabel* label = nullptr;

    static RectTransform* Make(World& world, const std::string& name, RectTransform* parent, glm::vec2 size,
                               glm::vec2 position = {0, 0}) {
        // The cast is unchecked and relies on CreateUiObject giving the object a RectTransform as
        // its transform.
        auto& rect = static_cast<RectTransform&>(CreateUiObject(world, name, parent)->GetTransform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return &rect;
    }

    // Both the changed interface and the one to compare it with come from here, so any difference
    // between them stems from the change and not from how they were built.
    static PanelScene Build(World& world, const PanelLayout& layout) {
        PanelScene scene;
        SceneObject* canvas = CreateUiObject(world, "Canvas");
        canvas->AddComponent<Canvas>();
        scene.canvas = static_cast<RectTransform*>(&canvas->GetTransform());
        scene.left = Make(world, "Left", scene.canvas, layout.leftSize, {-250, 0});
        scene.right = Make(world, "Right", scene.canvas, {400, 600}, {250, 0});
        scene.item = Make(world, "Item", layout.itemUnderRight ? scene.right : scene.left, layout.itemSize, {20, -30});
        scene.item->SetAnchors(layout.itemAnchorMin, layout.itemAnchorMax);
        scene.item->SetPivot(layout.itemPivot);
        scene.caption = Make(world, "Caption", scene.item, {-10, -10});
        // Stretched over the item and 10 units smaller each way, the caption shows whether a
        // change to the item reaches its child.
        scene.caption->SetAnchors({0, 0}, {1, 1});
        scene.label = scene.caption->Object()->AddComponent<TextLabel>();
        scene.label->SetText(layout.text);
        return scene;
    }

    // The order is the same for any scene, so equal indices in two lists name the same element.
    std::vector<RectTransform*> Rects() const { return {canvas, left, right, item, caption}; }
};

struct RelayoutCase {
    const char* what;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const RelayoutCase& c, std::ostream* os) { *os << c.what; }
    // Must describe the same end state as the change does, or the comparison fails though the
    // layout is right.
    PanelLayout after;  // the interface the change leads to
    std::function<void(PanelScene&)> change;
    // False for the text cases, which alter glyphs and no rectangle, so the test does not ask for
    // a higher layout count.
    bool movesRectangles = true;
};

class Relayout : public ui_testing::UiTest, public ::testing::WithParamInterface<RelayoutCase> {};

TEST_P(Relayout, RunsOnlyAfterAChangeAndGivesTheRectanglesOfAWholeLayout) {
    const RelayoutCase& c = GetParam();
    PanelScene scene = PanelScene::Build(world, PanelLayout{});
    // Lets the newly built interface settle, so the count taken next leaves out its first layout.
    Frame();
    const std::uint64_t settled = RectTransform::LayoutCount(world);
    Frame();
    Frame();
    ASSERT_EQ(RectTransform::LayoutCount(world), settled) << "frames where nothing changed lay nothing out";

    c.change(scene);
    Frame();
    if (c.movesRectangles) {
        EXPECT_GT(RectTransform::LayoutCount(world), settled) << c.what;
    }

    // Built after the change on purpose: the screen's size is set through a static call, so the
    // new world is laid out for the same screen. That is why the screen cases can pass an
    // unchanged PanelLayout.
    World fresh;
    testing_support::SetUpTestWorld(fresh);
    PanelScene whole = PanelScene::Build(fresh, c.after);
    // The new world is stepped directly, as it is not the fixture's own.
    fresh.Step(1.0f / 60.0f);
    const std::vector<RectTransform*> got = scene.Rects(), want = whole.Rects();
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string name = std::string(c.what) + ": " + got[i]->Object()->Name();
        ExpectRect(got[i]->Rect(), want[i]->Rect(), name.c_str());
        ExpectRect(got[i]->ScreenRect(), want[i]->ScreenRect(), name.c_str());
        EXPECT_NEAR(got[i]->LocalPosition().x, want[i]->LocalPosition().x, 1e-3f) << name;
        EXPECT_NEAR(got[i]->LocalPosition().y, want[i]->LocalPosition().y, 1e-3f) << name;
    }
    // The glyphs are compared too, since an outdated text layout could sit inside a correct
    // rectangle.
    const TextLayout& text = scene.label->Layout();
    const TextLayout& wholeText = whole.label->Layout();
    // Stops the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(text.glyphs.size(), wholeText.glyphs.size()) << c.what;
    for (std::size_t i = 0; i < text.glyphs.size(); ++i) {
        EXPECT_EQ(text.glyphs[i].codepoint, wholeText.glyphs[i].codepoint) << c.what;
        EXPECT_NEAR(text.glyphs[i].origin.x, wholeText.glyphs[i].origin.x, 1e-3f) << c.what;
        EXPECT_NEAR(text.glyphs[i].origin.y, wholeText.glyphs[i].origin.y, 1e-3f) << c.what;
    }
}

// Starts from the defaults, so a case spells out just what differs from the interface it began
// with.
PanelLayout With(std::function<void(PanelLayout&)> edit) {
    PanelLayout layout;
    edit(layout);
    return layout;
}

// Several changes come twice, through a setter and as a plain field write, because both must lead
// to the same layout. In the "size" case the item grows from 200 x 100 to 300 x 160 and its
// caption has to follow to 290 x 150.
INSTANTIATE_TEST_SUITE_P(
    Changes, Relayout,
    ::testing::Values(
        RelayoutCase{"size", With([](PanelLayout& l) { l.itemSize = {300, 160}; }),
                     [](PanelScene& s) { s.item->SetSizeDelta({300, 160}); }},
        RelayoutCase{"size written directly", With([](PanelLayout& l) { l.itemSize = {300, 160}; }),
                     [](PanelScene& s) { s.item->sizeDelta = {300, 160}; }},
        RelayoutCase{"a parent's size", With([](PanelLayout& l) { l.leftSize = {300, 300}; }),
                     [](PanelScene& s) { s.left->SetSizeDelta({300, 300}); }},
        RelayoutCase{"anchors", With([](PanelLayout& l) {
                         // The item's size delta stays at 200 x 100, so in the 400 x 600 panel it
                         // becomes 400 + 200 = 600 wide and 300 + 100 = 400 high.
                         l.itemAnchorMin = {0, 0};
                         l.itemAnchorMax = {1, 0.5f};
                     }),
                     [](PanelScene& s) { s.item->SetAnchors({0, 0}, {1, 0.5f}); }},
        RelayoutCase{"anchors written directly", With([](PanelLayout& l) {
                         l.itemAnchorMin = {0, 0};
                         l.itemAnchorMax = {1, 0.5f};
                     }),
                     [](PanelScene& s) {
                         // Both fields are written before the frame, which has to pick them up
                         // together.
                         s.item->anchorMin = {0, 0};
                         s.item->anchorMax = {1, 0.5f};
                     }},
        RelayoutCase{"pivot", With([](PanelLayout& l) { l.itemPivot = {0, 1}; }),
                     [](PanelScene& s) { s.item->SetPivot({0, 1}); }},
        RelayoutCase{"parent", With([](PanelLayout& l) { l.itemUnderRight = true; }),
                     [](PanelScene& s) { s.item->SetParent(s.right, false); }},
        RelayoutCase{"activation", With([](PanelLayout& l) { l.leftSize = {300, 300}; }),
                     [](PanelScene& s) {
                         // Changed while switched off: laid out all the same, and right when back on.
                         s.item->Object()->SetActive(false);
                         s.left->SetSizeDelta({300, 300});
                         s.item->Object()->SetActive(true);
                     }},
        RelayoutCase{"a parent deactivated while it changes", With([](PanelLayout& l) { l.leftSize = {300, 300}; }),
                     [](PanelScene& s) {
                         s.left->Object()->SetActive(false);
                         // Written without a setter while the whole panel is off, so the change
                         // must still be found once the panel is back on.
                         s.left->sizeDelta = {300, 300};
                         s.left->Object()->SetActive(true);
                     }},
        RelayoutCase{"screen resize", PanelLayout{}, [](PanelScene&) { Screen::SetSize(1080, 1920); }},
        RelayoutCase{"screen turned", PanelLayout{}, [](PanelScene&) { Screen::SetSize(960, 540); }},
        RelayoutCase{"text", With([](PanelLayout& l) { l.text = "Tap to start"; }),
                     [](PanelScene& s) { s.label->SetText("Tap to start"); }, false},
        RelayoutCase{"text written directly", With([](PanelLayout& l) { l.text = "Tap to start"; }),
                     [](PanelScene& s) { s.label->text = "Tap to start"; }, false}),
    testing_support::NamedByWhat());

TEST_F(RectTransformTest, AnElementMovedThroughItsTransformKeepsItsPlaceAtTheNextFrame) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {100, 100}, {0, 0}, {0, 0}, {0, 0});
    Frame();
    rect.SetPosition({100, 200, 0});  // pixels
    Frame();
    EXPECT_NEAR(rect.anchoredPosition.x, 200, 1e-3f) << "the frame's layout turned the move into the anchored position";
    EXPECT_NEAR(rect.anchoredPosition.y, 400, 1e-3f);
    // An exact comparison: the frame must keep the transform that was set, not replace it with one
    // recomputed from the old anchored position.
    EXPECT_EQ(rect.Position(), glm::vec3(100, 200, 0));
}

// A hidden screen is left alone frame after frame, whatever is written into it; each way of
// bringing it back lays it out by the next frame, where it would have been had it stayed up.
struct ShowCase {
    const char* what;
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.what; }
    // Both get the same three objects, so a way of showing can act on another object than the one
    // that was hidden.
    std::function<void(engine::SceneObject& panel, engine::SceneObject& holder, engine::RectTransform& canvas)> hide, show;
};

class HiddenScreen : public ui_testing::UiTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(HiddenScreen, CostsNoLayoutWhileHiddenAndIsLaidOutOnceShown) {
    const ShowCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    RectTransform& holder = Element("Holder", RectOf(canvas), {400, 400});
    RectTransform& panel = Element("Panel", holder, {200, 200});
    RectTransform& button = Element("Button", panel, {50, 50});
    Frame();
    c.hide(*panel.Object(), *holder.Object(), RectOf(canvas));
    // Any work caused by the hiding itself is done here, before the count is taken.
    Frame();
    const std::uint64_t hidden = RectTransform::LayoutCount(world);
    // Both are plain writes into hidden elements: the frames below must not lay them out, yet the
    // values must be in force once the panel shows.
    button.anchoredPosition = {30, 40};
    panel.sizeDelta = {300, 300};
    Frame();
    Frame();
    EXPECT_EQ(RectTransform::LayoutCount(world), hidden) << c.what << ": a hidden element was laid out";
    Screen::SetSize(1080, 1920);  // what is up is laid out again, the hidden panel when it shows
    // Runs while the panel is still hidden, so on showing it has to catch up with the new screen
    // size as well as the two field writes.
    Frame();

    c.show(*panel.Object(), *holder.Object(), RectOf(canvas));
    Frame();
    EXPECT_GT(RectTransform::LayoutCount(world), hidden) << c.what;
    // 1080 x 1920 pixels: one canvas unit is one pixel, the canvas's centre at (540, 960).
    ExpectRect(panel.ScreenRect(), {{540 - 150, 960 - 150}, {300, 300}}, c.what);
    // The button's centre is its offset (30, 40) from the panel's centre, and half of its 50 units
    // is taken off to reach the corner.
    ExpectRect(button.ScreenRect(), {{540 + 30 - 25, 960 + 40 - 25}, {50, 50}}, c.what);
    EXPECT_NEAR(button.Position().x, 540 + 30, 1e-3f) << c.what << ": the transform follows the layout";
}

// The holder is centred on the canvas and the panel on the holder, so moving the panel straight
// under the canvas with its offset kept gives the same place. One set of expected rectangles
// therefore serves all three ways.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenScreen,
    ::testing::Values(
        ShowCase{"the panel switched off and on", [](SceneObject& p, SceneObject&, RectTransform&) { p.SetActive(false); },
                 [](SceneObject& p, SceneObject&, RectTransform&) { p.SetActive(true); }},
        ShowCase{"its parent switched off and on", [](SceneObject&, SceneObject& h, RectTransform&) { h.SetActive(false); },
                 [](SceneObject&, SceneObject& h, RectTransform&) { h.SetActive(true); }},
        ShowCase{"moved out from under a hidden parent",
                 [](SceneObject&, SceneObject& h, RectTransform&) { h.SetActive(false); },
                 [](SceneObject& p, SceneObject&, RectTransform& canvas) { p.GetTransform().SetParent(&canvas, false); }}),
    testing_support::NamedByWhat());

// The queries answer for a hidden element too: they lay it out themselves.
TEST_F(RectTransformTest, AHiddenElementStillAnswersItsQueries) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = Element("E", RectOf(canvas), {100, 100});
    Frame();
    rect.Object()->SetActive(false);
    rect.SetSizeDelta({60, 60});
    rect.anchoredPosition = {200, 0};
    Frame();
    // Offset 200 less half of 60 gives 170, so the writes made while the element was off are
    // already in the answer.
    ExpectRect(rect.Rect(), {{170, -30}, {60, 60}});
    EXPECT_NEAR(rect.Position().x, 270 + 100, 1e-3f) << "540 x 960 pixels: half a canvas unit a pixel";
}

TEST_F(RectTransformTest, ADestroyedElementLeavesTheLayoutAlone) {
    Canvas* canvas = MakeCanvas();
    RectTransform& keep = Element("Keep", RectOf(canvas), {100, 100});
    RectTransform& gone = Element("Gone", RectOf(canvas), {100, 100});
    // The frame that follows must run without touching the removed element, and a later change to
    // its sibling must still be laid out.
    world.Destroy(gone.Object());
    Frame();
    keep.SetSizeDelta({50, 50});
    Frame();
    ExpectRect(keep.Rect(), {{-25, -25}, {50, 50}});
}

class RectTransformFileTest : public ui_testing::UiTest {
protected:
    // Registers the component types before a test body runs, so that they are known when a scene
    // file names them.
    void SetUp() override { testing_support::RegisterTestComponents(); }
};

TEST_F(RectTransformFileTest, SceneFilesGiveObjectsRectanglesWithTheirFields) {
    auto path = testing_support::WriteTempFile("ui.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}]},
        {"name": "Badge", "position": [500, 500, -3], "scale": 2,
         "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                         "pivot": [1, 0], "anchoredPosition": [-20, 40], "sizeDelta": [100, 60]}]}
    ]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    auto* canvas = world.FindFirstObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    ASSERT_NE(canvas->GetRectTransform(), nullptr);
    SceneObject* badge = world.Find("Badge");
    ASSERT_NE(badge, nullptr);
    // Checks that the object's transform really is a rectangle, as a file object gets one by
    // listing the component.
    auto* rect = dynamic_cast<RectTransform*>(&badge->GetTransform());
    ASSERT_NE(rect, nullptr);
    Frame();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(-20, 40)) << "a file's position does not move a rectangle";
    // The x and y come from the layout: the right edge 540 - 20 = 520, and 40 up from the bottom.
    // The file's 500, 500 is dropped and just its -3 stays.
    EXPECT_EQ(rect->LocalPosition(), glm::vec3(520, 40, -3)) << "but gives it its z";
    // The scale of 2 turns 100 x 60 into 200 x 120, and the bottom-right pivot makes it grow to
    // the left and upwards from (520, 40).
    ExpectRect(rect->ScreenRect(), {{520 - 200, 40}, {200, 120}}, "a root without a canvas lays out in screen pixels");
}

// Off until the scene loader gives a child object its RectTransform before parenting it: today
// World::ReplaceTransform refuses a parented object and the loader then writes into the freed rectangle.
TEST_F(RectTransformFileTest, ChildObjectsInSceneFilesGetRectanglesToo) {
    auto path = testing_support::WriteTempFile("ui.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
                        "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-20, 40], "sizeDelta": [100, 60]}]}]}
    ]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    SceneObject* badge = world.Find("Canvas/Badge");
    ASSERT_NE(badge, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(&badge->GetTransform());
    ASSERT_NE(rect, nullptr);
    ExpectRect(rect->ScreenRect(), {{530 - 50, 20}, {50, 30}});
}

TEST_F(RectTransformFileTest, InstantiatedTemplatesKeepTheirLayout) {
    Canvas* canvas = MakeCanvas();
    SceneObject* original = CreateUiObject(world, "Cell", &RectOf(canvas));
    RectTransform& source = RectOf(original);
    source.anchorMin = source.anchorMax = {0, 1};
    source.pivot = {0, 1};
    source.anchoredPosition = {10, -10};
    source.sizeDelta = {80, 80};
    // Brings the original's layout in line with the fields just written before it is copied.
    source.ForceUpdate();
    Element("Other", RectOf(canvas), {500, 500}, {-100, 0});

    // The new parent differs in size and place from the canvas, so a copy that kept its world
    // place would show a different offset.
    SceneObject* copy = world.Instantiate(*original, &RectOf(world.Find("Canvas/Other")));
    RectTransform* rect = dynamic_cast<RectTransform*>(&copy->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(10, -10));
    // The parent's top-left corner is (-250, 250) from its pivot. The copy's pivot goes 10 right
    // and 10 down to (-240, 240), and its lower edge is 80 below, at 160.
    ExpectRect(rect->Rect(), {{-250 + 10, 250 - 10 - 80}, {80, 80}}, "at the top-left of its new parent");
}

}  // namespace
