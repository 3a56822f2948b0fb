// Registers the physics component types under their class names ("BoxCollider",
// "SphereCollider", "CapsuleCollider", "Rigidbody") so scene files can name them.
#pragma once

namespace engine {

// Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
