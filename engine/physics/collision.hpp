// Collision: what a contact callback is told about one touch between two solid
// colliders, seen from the side that receives it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct Collision {
    Collider* collider = nullptr;       // the receiving side's collider; valid only during the callback
    Collider* otherCollider = nullptr;  // the collider it touches; valid only during the callback
    glm::vec3 point{0.0f};              // world position of the deepest contact
    glm::vec3 normal{0.0f};             // unit length, pointing from otherCollider towards collider
};

}  // namespace engine
