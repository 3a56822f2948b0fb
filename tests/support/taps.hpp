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

}  // namespace testing_support
