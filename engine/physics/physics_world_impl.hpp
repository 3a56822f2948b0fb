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
    Impl(PhysicsWorld& owner, const PhysicsSettings& settings)
        : configuration(ConstructionInfo(settings)), bodies(configuration, owner), colliders(configuration, bodies) {}

    static btDefaultCollisionConstructionInfo ConstructionInfo(const PhysicsSettings& settings) {
        btDefaultCollisionConstructionInfo info;
        const int pool = settings.pairPoolSize > 0 ? settings.pairPoolSize : 1;
        info.m_defaultMaxPersistentManifoldPoolSize = pool;
        info.m_defaultMaxCollisionAlgorithmPoolSize = pool;
        return info;
    }

    btDefaultCollisionConfiguration configuration;
    BodySimulation bodies;
    ColliderSync colliders;
    ContactTracker contacts;
};

}  // namespace engine
