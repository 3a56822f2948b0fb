/*
 * Drives the physics step and keeps track of which colliders and bodies belong to the world,
 * handing the work to the parts held in Impl. A member's _physics pointer names the world that
 * holds it, and the membership methods test it first, so repeated or misdirected calls do nothing.
 * The first step adopts whatever was enabled earlier; from then on a step syncs shapes, simulates,
 * and reports contacts.
 */
#include "engine/physics/physics_world.hpp"

#include <vector>

#include <LinearMath/btPoolAllocator.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : _impl(std::make_unique<Impl>(*this, settings)) {}

// Impl's members are destroyed after this body runs, in reverse order of declaration, so the
// collision configuration outlives the Bullet worlds that use it.
PhysicsWorld::~PhysicsWorld() {
    // Bullet's worlds must let go of every object before either side is freed.
    _impl->colliders.ReleaseAll();
    _impl->bodies.ReleaseAll();
    _impl->contacts.Clear();
}

PhysicsWorld* PhysicsWorld::Of(World& world) { return world.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _gravity = gravity;
    _impl->bodies.GravityChanged();
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->colliders.Proxies().size()); }
int PhysicsWorld::BodyCount() const { return _impl->bodies.Count(); }
int PhysicsWorld::ParkedColliderCount() const { return _impl->colliders.ParkedCount(); }

// Counts reserved capacity, in use or not: a pool of 256 elements of 100 bytes adds 25,600. Pairs
// that spilled to the heap are left out.
std::size_t PhysicsWorld::PairPoolBytes() const {
    btDefaultCollisionConfiguration& configuration = _impl->configuration;
    std::size_t bytes = 0;
    for (const btPoolAllocator* pool : {configuration.getPersistentManifoldPool(), configuration.getCollisionAlgorithmPool()})
        bytes += static_cast<std::size_t>(pool->getMaxCount()) * static_cast<std::size_t>(pool->getElementSize());
    return bytes;
}

void PhysicsWorld::SyncTransforms() { _impl->colliders.SyncAll(); }

void PhysicsWorld::PhysicsStep(World& world, float dt) {
    Impl& impl = *_impl;
    if (!_adopted) Adopt(world);
    impl.contacts.DeliverEvents();  // exits of colliders that left since the last step

    // Asked after the delivery above, since callbacks may have changed the bodies. The dynamics
    // world is requested only once something needs simulating.
    const bool simulate = impl.bodies.AnySimulated();
    if (simulate) impl.bodies.EnsureDynamics();
    impl.colliders.SyncAll();
    if (impl.bodies.Dynamics() && !impl.bodies.Empty()) {
        impl.bodies.Step(dt, impl.colliders.Proxies());
        // The simulation moved transforms; without a second sync, overlaps would be looked for at
        // the poses from before the step.
        if (simulate) impl.colliders.SyncAll();
    }
    impl.contacts.FindOverlaps(impl.colliders);
    impl.contacts.DeliverEvents();
}

void PhysicsWorld::Adopt(World& world) {
    // Colliders and bodies enabled before this system was added join now.
    _adopted = true;
    // Pushing in reverse makes the stack pop in scene order: roots A (children A1, A2) and B come
    // out as A, A1, A2, B. Colliders register in that order.
    std::vector<Transform*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject* object = t->Object();
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && !collider->_physics)
                AddCollider(*collider);
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && !body->_physics) AddBody(*body);
        }
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
}

// ---------------------------------------------------------------- colliders and bodies coming and going

void PhysicsWorld::AddCollider(Collider& collider) {
    // A collider parked in this world goes on to Add and rejoins; one held by another world is
    // forgotten there first.
    if (collider._physics == this && !collider._parked) return;
    if (collider._physics && collider._physics != this) collider._physics->ForgetCollider(collider);
    collider._physics = this;
    _impl->colliders.Add(collider);
}

// Pairs are ended while still known, then forgotten, and only then is the collider parked.
// _physics stays set, so a later return or removal still finds this world.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._physics != this || collider._parked) return;
    ColliderProxy& proxy = _impl->colliders.ProxyOf(collider);
    _impl->contacts.EndPairsOf(proxy);
    _impl->contacts.ForgetPairsOf(proxy);
    _impl->colliders.Park(collider);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (collider._physics != this) return;
    if (!collider._parked) _impl->contacts.ForgetPairsOf(_impl->colliders.ProxyOf(collider));
    _impl->colliders.Remove(collider);
    collider._physics = nullptr;
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) { _impl->contacts.DeliverExitsOf(collider); }

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._physics) return;
    body._physics = this;
    _impl->bodies.Add(body);
    _impl->colliders.BodiesChanged();
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._physics != this) return;
    Impl& impl = *_impl;
    // This needs the body's record, so it comes before bodies.Remove.
    impl.colliders.ForgetBody(*impl.bodies.RecordOf(&body));
    impl.bodies.Remove(body);
    impl.colliders.BodiesChanged();
    body._physics = nullptr;
}

}  // namespace engine
