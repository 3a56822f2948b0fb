// AutoMover: moves its object in a fixed direction with a speed (in tenths of a
// unit per second) that may accelerate; the speed starts over at every activation.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "game/framework/motion_space.hpp"

namespace Halvane::Scripts::Helpers {

class AutoMover : public engine::Component {
public:
    float Speed = 0.0f;         // tenths of a unit per second
    float Acceleration = 0.0f;  // added to Speed per second
    glm::vec3 Direction{-1.0f, 0.0f, 0.0f};  // not normalised: its length scales the motion
    Space MovementSpace = Space::World;

    // Last frame's displacement.
    glm::vec3 Movement() const { return _movement; }

    void Awake() override { _initialSpeed = Speed; }
    void OnEnable() override { Speed = _initialSpeed; }
    void Update() override;
    virtual void Move(float elapsed);
    virtual void SetDirection(glm::vec3 direction) { Direction = direction; }

    template <class B> static void Reflect(B& t) {
        t.Field("Speed", &AutoMover::Speed);
        t.Field("Acceleration", &AutoMover::Acceleration);
        t.Field("Direction", &AutoMover::Direction);
        t.Field("MovementSpace", &AutoMover::MovementSpace);
    }

private:
    glm::vec3 _movement{0.0f};
    float _initialSpeed = 0.0f;
};

}  // namespace Halvane::Scripts::Helpers
