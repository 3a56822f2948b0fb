// BodySimulation: the physics world's record of its bodies, and Bullet's
// dynamics world that moves them. The dynamics world is made when the first
// body is simulated. Each step a simulated body takes the solid colliders on
// it and below it as one compound shape, continues from wherever code or a
// tween put it, is stepped, and its transform and velocities follow.
// Internal to PhysicsWorld.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.hpp"
#include "engine/physics/moving_tree_broadphase.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

class PhysicsWorld;
struct ColliderProxy;

// What the physics world keeps for one registered body.
struct BodyRecord {
    struct Child {
        ColliderShape shape;
        glm::vec3 position{0.0f};  // relative to the body
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // compound of the children, or a small stand-in ball
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Child> layout;
    std::vector<Child> scratch;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t writtenVersion = ~std::uint64_t{0};  // transform version right after our last write
    float appliedMass = -1.0f;
    bool appliedGravity = true;
    bool inWorld = false;
    bool Simulated() const { return !rigidbody->isKinematic; }
};

class BodySimulation {
public:
    // Gravity is read from the owner whenever it is applied.
    BodySimulation(btCollisionConfiguration& configuration, const PhysicsWorld& owner);
    BodySimulation(const BodySimulation&) = delete;
    BodySimulation& operator=(const BodySimulation&) = delete;

    // Null until a body has been simulated.
    btDiscreteDynamicsWorld* Dynamics() const { return _dynamics.get(); }
    bool Empty() const { return _bodies.empty(); }
    int Count() const { return static_cast<int>(_bodies.size()); }
    // The record of a body registered with the owner; null for none, or a body not registered.
    BodyRecord* RecordOf(const Rigidbody* rigidbody) const;
    // Whether any registered body is simulated (not kinematic).
    bool AnySimulated() const;

    void Add(Rigidbody& rigidbody);
    // Takes a body out of the dynamics world and frees its slot.
    void Remove(Rigidbody& rigidbody);
    // Makes the dynamics world if there is none yet.
    void EnsureDynamics();
    // Simulates the bodies for dt seconds; the colliders tell each body its shape.
    void Step(float dt, const std::vector<std::unique_ptr<ColliderProxy>>& proxies);
    // The owner's gravity changed.
    void GravityChanged();
    // Takes every body out of the dynamics world and lets go of it (the world is going away).
    void ReleaseAll();

private:
    void TakeShapes(const std::vector<std::unique_ptr<ColliderProxy>>& proxies);
    bool PrepareBody(BodyRecord& b);
    void FollowSimulation();
    void RebuildBody(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);

    btCollisionConfiguration& _configuration;
    const PhysicsWorld& _owner;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<MovingTreeBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
};

}  // namespace engine
