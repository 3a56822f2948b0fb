// PhysicsWorld: the world system that runs Bullet for colliders and bodies and
// reports overlaps and contacts. Add it once with world.AddSystem<PhysicsWorld>().
//
// Each physics step (fixed step, right after the components' FixedUpdate):
//   1. exits of overlaps ended since the last step by switching a collider off,
//      deactivating or destroying its object (see below)
//   2. colliders follow their transforms (moved by tweens or code)
//   3. bodies: kinematic ones follow their transforms, the others are simulated
//      and their transforms follow
//   4. overlaps are found and reported: OnTriggerEnter/Exit for any pair of
//      colliders where one is a trigger, OnCollisionEnter/Exit for solid pairs
//      where one has a non-kinematic body; once per start and end, to the
//      components of both colliders' objects and of their bodies' objects that
//      are ContactListeners (contact_listener.hpp).
//
// Callbacks go to active and enabled components only. Callbacks may destroy
// objects, switch colliders off or move things: each callback is checked
// again just before it runs, so nothing is delivered twice, skipped or sent to
// a destroyed component.
//
// A collider that leaves (switched off, its object deactivated or destroyed)
// ends its overlaps: the other side gets the exit at the next step, or at once
// when the leaving collider is destroyed (so the other side still sees it whole).
// The leaving side gets the exits too when its object stays active (a collider
// merely switched off or removed), so its scripts see every enter matched by
// an exit; a deactivated or destroyed object's scripts hear nothing more.
// Colliders of one body, or of one object without a body, never pair up.
// Within a step the ends come before the starts, each in the order the two
// colliders (last) joined the world.
//
// A collider switched off keeps its Bullet objects, parked, until it comes
// back or is destroyed: pooled copies go in and out of play without Bullet
// freeing and making anything. A parked collider pairs with, blocks and
// answers nothing.
//
// Inside, ColliderSync keeps the colliders' Bullet objects, BodySimulation the
// bodies and the dynamics world, and ContactTracker the pairs and their
// enter/exit events; the queries live in physics_queries.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/layers.hpp"
#include "engine/core/world.hpp"
#include "engine/math/ray.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

// How much Bullet may keep ready for touching pairs. Each overlapping pair of colliders takes one
// collision algorithm and one contact manifold; past these counts Bullet takes them from the heap
// as pairs start. A level of the game has about ten pairs at once; Bullet's own default is 4096 of
// each (4.4 MB reserved, and written through, by every physics world the solver makes).
struct PhysicsSettings {
    int pairPoolSize = 256;
};

class PhysicsWorld : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Physics; }
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics system of a world, or null when none was added.
    static PhysicsWorld* Of(World& world);

    // Gravity, world units per second squared (default 9.81 down).
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);

    // ---- Queries: they see the current transforms.
    // The nearest hit along the ray within maxDistance (world units); the
    // direction need not be unit length. A collider that contains the origin is
    // not hit. Only colliders on layers in layerMask (bit per layer) count.
    std::optional<RaycastHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      unsigned layerMask = Layers::kAllLayers, bool includeTriggers = true);
    std::optional<RaycastHit> RayCast(const Ray& ray, float maxDistance, unsigned layerMask = Layers::kAllLayers,
                                      bool includeTriggers = true);
    // Every hit along the ray within maxDistance, nearest first, one per collider.
    std::vector<RaycastHit> RayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       unsigned layerMask = Layers::kAllLayers, bool includeTriggers = true);
    // The colliders that touch or lie inside a ball (world centre and radius), in registration order.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, unsigned layerMask = Layers::kAllLayers,
                                         bool includeTriggers = true);

    // Brings the physics shapes up to date with the transforms now (queries do this themselves).
    void SyncTransforms();
    // Colliders and bodies taking part now.
    int ColliderCount() const;
    int BodyCount() const;
    // Colliders switched off whose Bullet objects are kept for when they come back (freed with the collider).
    int ParkedColliderCount() const;
    // Bytes Bullet reserved for this world's pair pools (collision algorithms and manifolds).
    std::size_t PairPoolBytes() const;

    // ---- WorldSystem
    void PhysicsStep(World& world, float dt) override;

private:
    struct Impl;
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ForgetCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void Adopt(World& world);

    std::unique_ptr<Impl> _impl;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _adopted = false;
};

}  // namespace engine
