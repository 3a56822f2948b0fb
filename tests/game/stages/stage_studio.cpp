// The part of the frame a stage picture keeps: the picture at the largest whole
// multiple the frame holds, across the frame's middle, its own middle where asked
// and never past the frame's edges.
#include <gtest/gtest.h>

#include "game/stages/stage_studio.hpp"

namespace {

struct PartCase {
    const char* what;
    int frameWidth, frameHeight, width, height;
    float middle;
    StageStudio::Part expected;
};

TEST(StageStudioPart, KeepsTheLargestWholeMultipleWhereAsked) {
    const PartCase cases[] = {
        {"portrait, in the middle", 540, 960, 256, 160, 0.5f, {14, 320, 512, 320, 2}},
        {"portrait, raised", 540, 960, 256, 160, 0.63f, {14, 445, 512, 320, 2}},
        {"raised past the top edge", 540, 960, 256, 160, 1.0f, {14, 640, 512, 320, 2}},
        {"lowered past the bottom edge", 540, 960, 256, 160, 0.0f, {14, 0, 512, 320, 2}},
        {"the height limits the multiple", 960, 540, 256, 160, 0.5f, {96, 30, 768, 480, 3}},
        {"exactly one picture", 256, 160, 256, 160, 0.5f, {0, 0, 256, 160, 1}},
        {"a frame too small", 200, 960, 256, 160, 0.5f, {0, 0, 0, 0, 0}},
    };
    for (const PartCase& c : cases) {
        const StageStudio::Part part = StageStudio::PartOf(c.frameWidth, c.frameHeight, c.width, c.height, c.middle);
        EXPECT_EQ(part.x, c.expected.x) << c.what;
        EXPECT_EQ(part.y, c.expected.y) << c.what;
        EXPECT_EQ(part.width, c.expected.width) << c.what;
        EXPECT_EQ(part.height, c.expected.height) << c.what;
        EXPECT_EQ(part.shrink, c.expected.shrink) << c.what;
    }
}

}  // namespace
