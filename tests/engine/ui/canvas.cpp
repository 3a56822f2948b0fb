// Canvas: the scale from the reference resolution to the screen, the
// rectangle that fills the screen, and the order canvases are drawn and hit in.
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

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
    EXPECT_EQ(Canvas::ScaleFactorFor({540, 960}, {0, 1920}, 0.0f), 1.0f);
}

class CanvasTest : public ui_testing::UiTest {};

TEST_F(CanvasTest, TheCanvasRectangleFillsTheScreenInCanvasUnits) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rect = *canvas->GetRectTransform();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(rect.Size(), glm::vec2(1080, 1920));
    EXPECT_EQ(rect.ScreenRect(), (UiRect{{0, 0}, {540, 960}}));
    EXPECT_EQ(rect.Position(), glm::vec3(270, 480, 0)) << "the world space under a canvas is the screen's pixels";
}

TEST_F(CanvasTest, AScreenResizeReachesTheCanvasAndItsChildrenNextFrame) {
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = 0.5f;
    RectTransform& bar = Element("Bar", *canvas->GetRectTransform(), {0, 100}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
    Screen::SetSize(1920, 1080);
    Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->GetRectTransform()->ScreenRect(), (UiRect{{0, 0}, {1920, 1080}}));
    EXPECT_EQ(bar.ScreenRect(), (UiRect{{0, 980}, {1920, 100}})) << "a top bar stretched across the new width";
}

TEST_F(CanvasTest, RootCanvasesSortBySortingOrderThenSceneOrder) {
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* overlay = MakeCanvas("Overlay", 0);
    SceneObject* nested = CreateUiObject(world, "Nested", &RectOf(hud));
    nested->AddComponent<Canvas>()->sortingOrder = 100;
    Canvas* hidden = MakeCanvas("Hidden", 9);
    hidden->Object()->SetActive(false);

    std::vector<Canvas*> expected{hud, overlay, popup};
    EXPECT_EQ(Canvas::RootCanvases(world), expected) << "a nested canvas is part of its parent; inactive ones are left out";
}

TEST_F(CanvasTest, GraphicsAreCollectedParentsFirstInSiblingOrder) {
    Canvas* canvas = MakeCanvas();
    auto* back = CreateUiObject(world, "Back", &RectOf(canvas))->AddComponent<Image>();
    auto* child = CreateUiObject(world, "Child", &RectOf(back))->AddComponent<Image>();
    auto* front = CreateUiObject(world, "Front", &RectOf(canvas))->AddComponent<Image>();
    auto* off = CreateUiObject(world, "Off", &RectOf(canvas))->AddComponent<Image>();
    off->SetEnabled(false);
    std::vector<Graphic*> graphics;
    canvas->CollectGraphics(graphics);
    std::vector<Graphic*> expected{back, child, front};
    EXPECT_EQ(graphics, expected);
}

TEST_F(CanvasTest, ACanvasOnAPlainTransformSaysItCannotBeLaidOut) {
    LogCapture log;
    SceneObject* object = world.CreateObject("Plain");
    object->AddComponent<Canvas>();
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "The canvas on Plain needs a RectTransform; it is not laid out");
    Frame();  // and the frame goes on
}

}  // namespace
