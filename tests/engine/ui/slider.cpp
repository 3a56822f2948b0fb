// Slider: a clamped value, set by code or by the pointer, with its fill and
// handle following.
#include "engine/ui/slider.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

struct ClampCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float set, expected;
};

class SliderClamp : public ::testing::TestWithParam<ClampCase> {};

// The range and the rounding flag are set before the value, because the clamp uses whatever they
// hold at that moment.
TEST_P(SliderClamp, KeepsTheValueInRangeAndRoundsWholeNumbers) {
    const ClampCase& c = GetParam();
    Slider slider;
    slider.minValue = c.minValue;
    slider.maxValue = c.maxValue;
    slider.wholeNumbers = c.wholeNumbers;
    slider.SetValueWithoutNotify(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected);
}

// Whole numbers have to respect fractional limits too: in 0.5..2.5, 0.6 becomes 1, but 2.5 gives
// 2, since 3 would leave the range.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(ClampCase{0, 1, false, 0.25f, 0.25f}, ClampCase{0, 1, false, 1.5f, 1.0f},
                                           ClampCase{0, 1, false, -3, 0.0f}, ClampCase{-5, 5, false, -7, -5},
                                           ClampCase{0, 10, true, 3.4f, 3}, ClampCase{0, 10, true, 3.6f, 4},
                                           ClampCase{0, 10, true, 12.7f, 10}, ClampCase{0.5f, 2.5f, true, 0.6f, 1},
                                           ClampCase{0.5f, 2.5f, true, 2.5f, 2}));

// The limits are plain fields, so lowering one runs no setter. The stored 8 is brought down to 5
// when it is read, and the normalized value is then 5 / 5 = 1. The maximum is raised to 10 first
// because a default slider would cut 8 down to 1.
TEST(SliderRange, ANarrowedRangeClampsTheStoredValueWhenRead) {
    Slider slider;
    slider.maxValue = 10;
    slider.SetValue(8);
    slider.maxValue = 5;
    EXPECT_FLOAT_EQ(slider.Value(), 5);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
}

// A change is judged after clamping: 7 is heard as 1, and the following 2 also clamps to 1 and
// stays silent. The last call alters the value but must not reach the listener.
TEST(SliderNotify, ListenersHearEachChangeOnce) {
    Slider slider;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7);
    slider.SetValue(2);  // clamps to 1 again: no change
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
}

class SliderTest : public ui_testing::UiTest {
protected:
    SliderTest() {
        Canvas* canvas = MakeCanvas();
        // 800 x 100 units: pixels 70..470 across, 455..505 up.
        RectTransform& track = Element("Track", RectOf(canvas), {800, 100});
        track.Object()->AddComponent<Image>();
        // The fill has no size of its own and gets its extent from its anchors, while the handle
        // keeps its 60 x 100 units and is placed by its centre.
        fill = &Element("Fill", track, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        handle = &Element("Handle", track, {60, 100}, {0, 0}, {0, 0.5f}, {0, 0.5f});
        slider = track.Object()->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(SliderTest, APressJumpsToThePointerAndADragFollowsIt) {
    // The track is 400 pixels wide, so 300 pixels from its left edge is 0.75 and 100 pixels is
    // 0.25. Height plays no part once the drag has begun.
    Press({70 + 300, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    MoveTo({70 + 100, 470});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    MoveTo({600, 700});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "dragging past the end stops at the end";
    Release({600, 700});
    // This is the track's left edge, which would give 0 if the drag were still held.
    MoveTo({70, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "moves after the release do nothing";
}

TEST_F(SliderTest, TheFillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_NEAR(fill->ScreenRect().Max().x, 70 + 100, 1e-3f);
    EXPECT_NEAR(handle->ScreenRect().Center().x, 70 + 100, 1e-3f);
    slider->minValue = 0;
    slider->maxValue = 4;
    slider->wholeNumbers = true;
    // 3.2 rounds to 3, and 3 of 4 puts the handle 300 of 400 pixels along.
    slider->SetValue(3.2f);
    EXPECT_NEAR(handle->ScreenRect().Center().x, 70 + 300, 1e-3f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    // The same press gives 0.75 on an interactable slider, so the 0 here shows it was ignored.
    Press({70 + 300, 480});
    Release({70 + 300, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

}  // namespace
