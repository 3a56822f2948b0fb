// RaycastHit: where a ray cast met a collider.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};           // world position of the hit
    glm::vec3 normal{0.0f};          // unit surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;           // world units from the ray's origin to the point
    Collider* collider = nullptr;    // valid only until objects are destroyed; keep a Ref to hold on
    SceneObject* object = nullptr;   // the collider's object
};

}  // namespace engine
