// StartPose: a prop that a run can move (a crate shoved, a cart rolled) and a
// restart puts back: its world pose as the stage woke, still, with its body at rest.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"

class StartPose : public engine::Component {
public:
    void Awake() override;
    // Back to the pose of the stage's start, not moving.
    void Restore();

    template <class B> static void Reflect(B& t) { t.Operation("Restore", &StartPose::Restore); }

private:
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
