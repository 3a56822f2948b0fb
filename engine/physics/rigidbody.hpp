// Rigidbody: makes its object (and the colliders on it and below it, one
// compound body) move under physics. A non-kinematic body falls under gravity,
// is pushed by solid colliders and its transform follows the simulation; a
// kinematic body follows its transform and is moved only by code or tweens.
// Colliders under a body report their callbacks to the body's object too.
//
// The body's origin is its object's position (also its centre of mass).
// Disabling the component makes its colliders static until it is enabled again.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    float mass = 1.0f;         // kilograms; values below 0.001 act as 0.001
    bool useGravity = true;    // pulled by the world's gravity (default 9.81 world units/s² down)
    bool isKinematic = false;  // follows its transform instead of the simulation

    ~Rigidbody() override;

    // Linear velocity, world units per second. Set values reach the simulation at the next physics step.
    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec3 velocity);
    // Angular velocity about the world axes, degrees per second.
    glm::vec3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(glm::vec3 degrees_per_second);
    // True while the physics world simulates this body (enabled, active, not kinematic).
    bool Simulated() const;

    template <class B> static void Reflect(B& t) {
        t.Field("mass", &Rigidbody::mass);
        t.Field("useGravity", &Rigidbody::useGravity);
        t.Field("isKinematic", &Rigidbody::isKinematic);
    }

protected:
    // Joining and leaving the physics world follows the component's activation.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    friend class BodySimulation;
    PhysicsWorld* _physics = nullptr;  // set while registered
    std::size_t _record = 0;           // slot in the physics world while registered
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _velocityChanged = false;     // set by code, not yet handed to the simulation
    bool _angularVelocityChanged = false;
};

}  // namespace engine
