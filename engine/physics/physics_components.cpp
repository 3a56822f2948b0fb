/*
 * Enters the collider and rigidbody classes in the shared component registry; the strings are what
 * scene files hold, so changing one breaks scenes already written.
 */
#include "engine/physics/physics_components.hpp"

#include "engine/data/component_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Shared();
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
