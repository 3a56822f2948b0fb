// WorldPointer: a press of the primary pointer that no interface element took
// is cast from the main camera into the world; the nearest collider's object
// receives OnPointerDown, and the same object OnPointerUp at the release.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/world.hpp"

namespace engine {

class WorldPointer {
public:
    // Hooks the world's event system up to presses on colliders.
    static void Install(World& world);
    // Where a finger presses to reach this object: an interface element at its
    // rectangle's centre, a world object at its projected point; nothing when off screen.
    static std::optional<glm::vec2> ScreenPointOf(World& world, SceneObject& object);
    // The object a press at this screen point would reach (null if none).
    static SceneObject* ObjectAt(World& world, glm::vec2 screenPoint);
    // How far a press reaches into the world, in world units.
    static constexpr float kReach = 1000.0f;
};

}  // namespace engine
