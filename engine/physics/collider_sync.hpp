// ColliderSync: the physics world's record of its colliders. Each registered
// collider has a proxy in Bullet's query world (where overlaps are found and
// rays are cast) that follows the collider's transform, shape and trigger
// flag; a solid collider without a simulated body also has a static stand-in
// in the dynamics world for bodies to land on. Internal to PhysicsWorld.
//
// A collider switched off keeps its proxy, parked: its Bullet objects stay in
// their worlds with their collision filtered out, so that pooled copies going
// in and out of play every few seconds neither free nor make anything there.
// A parked proxy forms no pair, answers no query and names no body; it is
// freed with its collider, or with the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/moving_tree_broadphase.hpp"

namespace engine {

class BodySimulation;
struct BodyRecord;

// What the physics world keeps for one registered collider.
struct ColliderProxy {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint32_t id = 0;                          // unique per registration; pairs are keyed by it
    btCollisionObject object;                      // in the query world
    std::unique_ptr<btCollisionShape> shape;       // shared by the object and the stand-in
    std::unique_ptr<btCollisionObject> standIn;    // static copy in the dynamics world, for solid non-simulated colliders
    ColliderShape shapeDesc;
    glm::vec3 scale{1.0f};                         // lossy scale at the last sync
    glm::vec3 center{0.0f};                        // the collider's local centre at the last sync
    glm::vec3 position{0.0f};                      // world pose of the shape's middle
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t version = ~std::uint64_t{0};     // transform world version at the last sync
    BodyRecord* body = nullptr;
    int group = 0;
    bool inWorld = false;
    bool trigger = false;
    bool needsResolve = true;                      // the attached body must be looked up again
    std::uint64_t structure = 0;                   // the world's structure version when the body was looked up
    bool changed = true;                           // anything pair-relevant changed since the last overlap pass
    bool parked = false;                           // its collider is switched off: it pairs with and answers nothing
    bool returned = false;                         // back from being parked since the last sync
    bool comesAndGoes = false;                     // it has been parked once: its Bullet objects stay in the moving trees
    int pairCount = 0;                             // live pair states that name this proxy
};

class ColliderSync {
public:
    // The stand-ins go into the bodies' dynamics world once it exists.
    ColliderSync(btCollisionConfiguration& configuration, BodySimulation& bodies);
    ColliderSync(const ColliderSync&) = delete;
    ColliderSync& operator=(const ColliderSync&) = delete;

    // The broadphases' rule: a collider's objects stay in the moving tree once it has been parked
    // (a pooled copy comes back somewhere else); a body (an object without a proxy) always does.
    static bool KeepsMoving(const btBroadphaseProxy& proxy);
    // The proxy a query-world object stands for.
    static ColliderProxy* ProxyOf(const btCollisionObject* object) {
        return static_cast<ColliderProxy*>(object->getUserPointer());
    }
    ColliderProxy& ProxyOf(const Collider& collider) const { return *_proxies[collider._proxy]; }
    const std::vector<std::unique_ptr<ColliderProxy>>& Proxies() const { return _proxies; }
    int ParkedCount() const { return static_cast<int>(_parked.size()); }
    btCollisionWorld& Query() { return _query; }
    btCollisionDispatcher& QueryDispatcher() { return _dispatcher; }

    // Takes a collider in (back from its parked proxy, if it has one); it joins the query world at the next sync.
    void Add(Collider& collider);
    // Parks a registered collider's proxy: out of play, its Bullet objects kept for when it comes back.
    void Park(Collider& collider);
    // Takes a collider's proxy, registered or parked, out of both worlds and frees it.
    void Remove(Collider& collider);
    // A body came or went: every collider looks for its body again at the next sync.
    void BodiesChanged() { _bodiesChanged = true; }
    // A body is leaving: its colliders stop naming it.
    void ForgetBody(const BodyRecord& body);
    // Brings every proxy up to date with its collider and transform.
    void SyncAll();
    // Takes every collider, registered or parked, out of both worlds and lets go of it (the world is going away).
    void ReleaseAll();

private:
    BodyRecord* ResolveBody(const Collider& collider) const;
    void Sync(ColliderProxy& p);
    void ReplaceShape(ColliderProxy& p, const ColliderShape& shape);
    void UpdateStandIn(ColliderProxy& p, bool pose_changed);
    void RemoveFromWorlds(ColliderProxy& p);
    void FilterOut(ColliderProxy& p);
    void FilterIn(ColliderProxy& p);
    static std::unique_ptr<ColliderProxy> TakeSlot(std::vector<std::unique_ptr<ColliderProxy>>& list, std::size_t slot);

    btCollisionDispatcher _dispatcher;
    MovingTreeBroadphase _broadphase;
    btCollisionWorld _query;
    BodySimulation& _bodies;
    std::vector<std::unique_ptr<ColliderProxy>> _proxies;  // registered colliders
    std::vector<std::unique_ptr<ColliderProxy>> _parked;   // switched-off colliders, kept for their return
    std::uint32_t _nextId = 1;
    bool _bodiesChanged = false;
};

}  // namespace engine
