// The parts of a PhysicsWorld: Bullet's collision configuration (shared by
// both of Bullet's worlds), the bodies, the colliders and the overlap
// bookkeeping. Internal to PhysicsWorld.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/body_simulation.hpp"
#include "engine/physics/collider_sync.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : bodies(configuration, owner), colliders(configuration, bodies) {}

    btDefaultCollisionConfiguration configuration;
    BodySimulation bodies;
    ColliderSync colliders;
    ContactTracker contacts;
};

}  // namespace engine
