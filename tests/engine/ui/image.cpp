// Image: the area its sprite covers inside its rectangle.
#include "engine/ui/image.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Places one image on a canvas and asks DrawRect which part of its 400 x 200 rectangle a sprite of
// a given size covers, without drawing a frame.
class ImageTest : public ui_testing::UiTest {
protected:
    ImageTest() {
        // 400 x 200 units with the pivot at the bottom-left: local (0, 0) to (400, 200).
        image = Element("Icon", RectOf(MakeCanvas()), {400, 200}, {0, 0}, {.5f, .5f}, {.5f, .5f}, {0, 0})
                    .Object()
                    ->AddComponent<Image>();
    }
    Image* image = nullptr;
};

TEST_F(ImageTest, ASimpleImageCoversItsWholeRectangle) {
    EXPECT_EQ(image->DrawRect({64, 64}), (UiRect{{0, 0}, {400, 200}}));
}

TEST_F(ImageTest, PreserveAspectCentresTheLargestAreaOfTheSpritesShape) {
    image->preserveAspect = true;
    // The scale is the smaller of 400 / 64 and 200 / 64, 3.125, giving 200 x 200; the 200 units
    // left over in width are split into 100 on each side.
    EXPECT_EQ(image->DrawRect({64, 64}), (UiRect{{100, 0}, {200, 200}})) << "a square sprite in a wide rectangle";
    EXPECT_EQ(image->DrawRect({800, 100}), (UiRect{{0, 75}, {400, 50}})) << "a very wide sprite";
    EXPECT_EQ(image->DrawRect({0, 0}), (UiRect{{0, 0}, {400, 200}})) << "no sprite size: stretched";
}

TEST_F(ImageTest, AFilledImageShowsItsLeftFillAmount) {
    image->type = ImageType::Filled;
    image->fillAmount = 0.25f;
    EXPECT_EQ(image->DrawRect({64, 64}), (UiRect{{0, 0}, {100, 200}}));
    // Amounts above 1 count as 1, so the area never outgrows the rectangle.
    image->fillAmount = 3.0f;
    EXPECT_EQ(image->DrawRect({64, 64}).size.x, 400.0f);
}

}  // namespace
