// Opacity tweens of images and groups.
#include "engine/ui/ui_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"

using namespace engine;

namespace {

// Two linear fades run side by side in one world, one finishing and one cut off by the destruction
// of its image, and neither may leave a tween behind.
TEST(UiTweens, ImagesAndGroupsFadeToTheirTargetAndStopWithTheirObject) {
    World world;
    world.AddSystem<TweenSystem>();
    auto* image = world.CreateObject("Image")->AddComponent<Image>();
    auto* group = world.CreateObject("Group")->AddComponent<CanvasGroup>();
    image->SetAlpha(1.0f);
    group->alpha = 0.0f;
    FadeTo(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
    FadeTo(*group, 1.0f, 0.5f).SetEase(Ease::Linear);
    // Thirty frames make 0.5 s: half of the image's fade and the whole of the group's.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    world.DestroyImmediate(image->Object());
    // Forty frames outlast the 0.5 s the image's tween had left.
    for (int i = 0; i < 40; ++i) world.Step(1.0f / 60.0f);  // the image's tween dies quietly
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0);
}

}  // namespace
