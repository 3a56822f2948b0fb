// Canvas: the scale from the reference resolution to the screen, the
// rectangle that fills the screen, and the order canvases are drawn and hit in.
#include "engine/ui/canvas.hpp"
#include "engine/ui/text_label.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;

namespace {

// Checks the canvas at two levels: the scale formula as a plain function over a table of screens,
// and live canvases in a test world. The live tests read rectangles in both canvas units and
// pixels, the order of root canvases, and the list of graphics a canvas gathers. That list is
// compared with a fresh walk of the hierarchy after each kind of scene change. Changes to the
// screen or the scene are followed by a frame before the results are read.
struct ScaleCase {
    glm::vec2 screen;
    float match;
    float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The factor is the width ratio to the power 1 - match, times the height ratio to the power match.
// For 1920 x 1080 at 0.5 the ratios 1.7778 and 0.5625 cancel to 1, where a plain average would
// give about 1.17.
TEST_P(CanvasScale, BlendsTheWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{{540, 960}, 0.0f, 0.5f},      // the portrait window
                                           ScaleCase{{540, 960}, 1.0f, 0.5f},      // same aspect: the match does not matter
                                           ScaleCase{{1080, 1920}, 0.5f, 1.0f},    // the reference phone
                                           ScaleCase{{1920, 1080}, 0.0f, 1.7778f}, // landscape, fit the width
                                           ScaleCase{{1920, 1080}, 1.0f, 0.5625f}, // landscape, fit the height
                                           ScaleCase{{1920, 1080}, 0.5f, 1.0f},    // sqrt(1.7778 * 0.5625)
                                           ScaleCase{{1080, 2400}, 0.5f, 1.1180f}, // a tall phone
                                           ScaleCase{{1080, 2400}, 3.0f, 1.25f})); // match beyond 1 counts as 1

TEST(CanvasScaleEdge, ADegenerateReferenceResolutionScalesByOne) {
    // A reference width of zero has no usable ratio, so the answer is a neutral 1 instead of a
    // division by zero.
    EXPECT_EQ(Canvas::ScaleFactorFor({540, 960}, {0, 1920}, 0.0f), 1.0f);
}

class CanvasTest : public ui_testing::UiTest {};

TEST_F(CanvasTest, TheCanvasRectangleFillsTheScreenInCanvasUnits) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = *canvas->GetRectTransform();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // The size in units is pixels divided by the scale: 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
    EXPECT_EQ(rect.Size(), glm::vec2(1080, 1920));
    EXPECT_EQ(rect.ScreenRect(), (UiRect{{0, 0}, {540, 960}}));
    EXPECT_EQ(rect.Position(), glm::vec3(270, 480, 0)) << "the world space under a canvas is the screen's pixels";
}

TEST_F(CanvasTest, AScreenResizeReachesTheCanvasAndItsChildrenNextFrame) {
    Canvas* canvas = MakeCanvas();
    // Weighs both ratios equally, so turning the screen to 1920 x 1080 gives a factor of 1 and one
    // canvas unit becomes one pixel.
    canvas->matchWidthOrHeight = 0.5f;
    // Anchored from the left end to the right end of the top edge. The width of 0 is what is added
    // to that stretch, so the bar is as wide as the canvas; at 100 high it starts at 1080 - 100 =
    // 980.
    RectTransform& bar = Element("Bar", *canvas->GetRectTransform(), {0, 100}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
    Screen::SetSize(1920, 1080);
    Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->GetRectTransform()->ScreenRect(), (UiRect{{0, 0}, {1920, 1080}}));
    EXPECT_EQ(bar.ScreenRect(), (UiRect{{0, 980}, {1920, 100}})) << "a top bar stretched across the new width";
}

TEST_F(CanvasTest, RootCanvasesSortBySortingOrderThenSceneOrder) {
    // Created first but expected last, so creation order alone cannot pass. The two canvases at
    // order 0 then show how a tie is settled.
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* overlay = MakeCanvas("Overlay", 0);
    SceneObject* nested = CreateUiObject(world, "Nested", &RectOf(hud));
    // Higher than any other order here, so the nested canvas would come last if it were counted as
    // a root.
    nested->AddComponent<Canvas>()->sortingOrder = 100;
    Canvas* hidden = MakeCanvas("Hidden", 9);
    hidden->Object()->SetActive(false);

    std::vector<Canvas*> expected{hud, overlay, popup};
    EXPECT_EQ(Canvas::RootCanvases(world), expected) << "a nested canvas is part of its parent; inactive ones are left out";
}

TEST_F(CanvasTest, GraphicsAreCollectedParentsFirstInSiblingOrder) {
    Canvas* canvas = MakeCanvas();
    auto* back = CreateUiObject(world, "Back", &RectOf(canvas))->AddComponent<Image>();
    // Created before Front and placed under Back, so it comes between the two: a graphic's
    // children follow it before its next sibling.
    auto* child = CreateUiObject(world, "Child", &RectOf(back))->AddComponent<Image>();
    auto* front = CreateUiObject(world, "Front", &RectOf(canvas))->AddComponent<Image>();
    auto* off = CreateUiObject(world, "Off", &RectOf(canvas))->AddComponent<Image>();
    off->SetEnabled(false);
    std::vector<Graphic*> graphics;
    canvas->CollectGraphics(graphics);
    std::vector<Graphic*> expected{back, child, front};
    EXPECT_EQ(graphics, expected);
}

// The canvas keeps the graphics it gathered until the scene's structure changes: after each
// kind of change they are the ones a fresh walk of the canvas finds, in the same order.
struct GraphicsChange {
    // Names the case in the test's name and in failure messages.
    const char* what;
    std::function<void(World&, Canvas&, std::vector<Image*>&)> change;
    // GoogleTest finds this by argument lookup and prints the label, in place of the raw bytes of
    // the struct.
    friend void PrintTo(const GraphicsChange& c, std::ostream* os) { *os << c.what; }
};

class CanvasGraphics : public ui_testing::UiTest, public ::testing::WithParamInterface<GraphicsChange> {};

// The active, enabled graphics below an object, parents first, walked afresh.
void Walk(const SceneObject& object, std::vector<Graphic*>& out) {
    // An inactive object ends the walk for its whole branch, so its children are not visited.
    if (!object.ActiveInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
    // The object's own graphics are already in the list when the recursion starts, which is what
    // puts parents first.
    for (Transform* child : object.GetTransform().Children()) Walk(*child->Object(), out);
}

TEST_P(CanvasGraphics, StayThoseOfAFreshWalkAfterEachChange) {
    Canvas* canvas = MakeCanvas();
    std::vector<Image*> images;
    for (const char* name : {"A", "B", "C"}) {
        Image* image = CreateUiObject(world, name, &RectOf(canvas))->AddComponent<Image>();
        images.push_back(image);
    }
    // After this the indices that the changes use are 0 for A, 1 for B, 2 for C and 3 for A1,
    // which sits under A. Changing A therefore affects two graphics.
    images.push_back(CreateUiObject(world, "A1", &images[0]->GetTransform())->AddComponent<Image>());
    std::vector<Graphic*> before;
    // Has to come before the change. Without a list gathered earlier, the later call would gather
    // afresh and a stale list could not show up.
    canvas->CollectGraphics(before);  // gathered now, kept from here
    GetParam().change(world, *canvas, images);
    // Destroying an object takes effect at the end of a frame, so both lists are read after one.
    Frame();
    std::vector<Graphic*> kept, walked;
    canvas->CollectGraphics(kept);
    Walk(*canvas->Object(), walked);
    EXPECT_EQ(kept, walked) << GetParam().what;
}

// The changes cover adding, disabling, reordering, moving and removing. Destroying or copying A
// also takes A1 with it, so these two cases cover whole branches.
INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasGraphics,
    ::testing::Values(
        GraphicsChange{"nothing", [](World&, Canvas&, std::vector<Image*>&) {}},
        GraphicsChange{"a graphic added",
                       [](World& w, Canvas& c, std::vector<Image*>&) {
                           // A label rather than an image, so a second kind of graphic has to be
                           // picked up as well.
                           CreateUiObject(w, "D", static_cast<RectTransform*>(&c.GetTransform()))->AddComponent<TextLabel>();
                       }},
        GraphicsChange{"a graphic disabled", [](World&, Canvas&, std::vector<Image*>& i) { i[1]->SetEnabled(false); }},
        GraphicsChange{"an object deactivated",
                       [](World&, Canvas&, std::vector<Image*>& i) { i[0]->Object()->SetActive(false); }},
        GraphicsChange{"siblings reordered",
                       [](World&, Canvas&, std::vector<Image*>& i) { i[2]->GetTransform().SetAsFirstSibling(); }},
        GraphicsChange{"moved under another",
                       [](World&, Canvas&, std::vector<Image*>& i) { i[3]->GetTransform().SetParent(&i[2]->GetTransform()); }},
        GraphicsChange{"moved off the canvas",
                       [](World&, Canvas&, std::vector<Image*>& i) { i[1]->GetTransform().SetParent(nullptr); }},
        GraphicsChange{"destroyed", [](World& w, Canvas&, std::vector<Image*>& i) { w.Destroy(i[0]->Object()); }},
        GraphicsChange{"a copy instantiated",
                       [](World& w, Canvas& c, std::vector<Image*>& i) { w.Instantiate(*i[0]->Object(), static_cast<RectTransform*>(&c.GetTransform())); }}),
    testing_support::NamedByWhat());

TEST_F(CanvasTest, ACanvasOnAPlainTransformSaysItCannotBeLaidOut) {
    // Capturing must start before the canvas is added, because the error is logged while it is
    // being added, without a frame in between.
    LogCapture log;
    SceneObject* object = world.CreateObject("Plain");
    object->AddComponent<Canvas>();
    // Asserted because the next line indexes the first message, which must exist.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "The canvas on Plain needs a RectTransform; it is not laid out");
    Frame();  // and the frame goes on
}

}  // namespace
