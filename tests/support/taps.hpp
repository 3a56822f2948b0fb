// Taps as a finger makes them, for tests that press controls in a real scene:
// a press in one frame and the release in the next, at a screen point, or where
// a finger reaches the first active object of a name (a control at the centre
// of its rectangle).
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/app/world_pointer.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace testing_support {

inline void TapAt(engine::World& world, glm::vec2 at, float frame = 1.0f / 60.0f) {
    engine::Input& input = engine::Input::Of(world);
    input.QueuePointerPress(at);
    world.Step(frame);
    input.QueuePointerRelease(at);
    world.Step(frame);
}

// Fails (without tapping) when no such object is active or it is not on the screen.
inline ::testing::AssertionResult TapOn(engine::World& world, const std::string& name, float frame = 1.0f / 60.0f) {
    engine::SceneObject* object = world.Find(name);
    if (!object) return ::testing::AssertionFailure() << "no active " << name;
    const std::optional<glm::vec2> at = engine::WorldPointer::ScreenPointOf(world, *object);
    if (!at) return ::testing::AssertionFailure() << name << " is not on the screen";
    TapAt(world, *at, frame);
    return ::testing::AssertionSuccess();
}

// The daily calendar that the first start of a new day pops up over the main scene's start
// screen, closed as a player closes it: a look once it has grown, a press on its cross,
// and its fade. Fails when it is not up, or stays.
inline ::testing::AssertionResult CloseDailyCalendar(engine::World& world, float frame = 1.0f / 60.0f) {
    const int looks = static_cast<int>(0.6f / frame + 0.5f);
    for (int i = 0; i < looks; ++i) world.Step(frame);
    ::testing::AssertionResult tapped = TapOn(world, "CloseDaily", frame);
    if (!tapped) return tapped;
    for (int i = 0; i < looks; ++i) world.Step(frame);
    if (world.Find("CloseDaily")) return ::testing::AssertionFailure() << "the calendar stayed up";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
