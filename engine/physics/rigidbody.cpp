/*
 * Ties a body's membership in the physics world to its activation, and stores velocities set by
 * code with a flag marking them as new.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Rigidbody::~Rigidbody() {
    // RemoveBody clears _physics, so a body already disabled is not removed twice.
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    _velocity = velocity;
    _velocityChanged = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 degrees_per_second) {
    _angularVelocity = degrees_per_second;
    _angularVelocityChanged = true;
}

bool Rigidbody::Simulated() const { return _physics && !isKinematic; }

}  // namespace engine
