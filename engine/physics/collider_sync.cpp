#include "engine/physics/collider_sync.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.hpp"
#include "engine/physics/body_simulation.hpp"
#include "engine/physics/bullet_bridge.hpp"

namespace engine {

namespace {

// Broadphase groups of the query world. Two solid colliders without a simulated
// body never need a pair: nothing about them can be reported.
constexpr int kTriggerGroup = 1 << 0;
constexpr int kStaticGroup = 1 << 1;  // solid, static or on a kinematic body
constexpr int kMovingGroup = 1 << 2;  // solid, on a simulated body
constexpr int kAllGroups = kTriggerGroup | kStaticGroup | kMovingGroup;

int MaskOf(int group) { return group == kStaticGroup ? (kTriggerGroup | kMovingGroup) : kAllGroups; }

}  // namespace

ColliderSync::ColliderSync(btCollisionConfiguration& configuration, BodySimulation& bodies)
    : _dispatcher(&configuration), _query(&_dispatcher, &_broadphase, &configuration), _bodies(bodies) {
    _query.setForceUpdateAllAabbs(false);
    // Most colliders are tweened every step: let their boxes run a step ahead
    // and find all new pairs in one tree-against-tree pass per step.
    _broadphase.setVelocityPrediction(1.0f);
    _broadphase.m_deferedcollide = true;
}

void ColliderSync::Add(Collider& collider) {
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(&collider);
    proxy->id = _nextId++;
    proxy->object.setUserPointer(proxy.get());
    // Query objects never sleep: overlaps are asked of them every step.
    proxy->object.setActivationState(DISABLE_DEACTIVATION);
    collider._proxy = _proxies.size();
    _proxies.push_back(std::move(proxy));
}

void ColliderSync::Remove(Collider& collider) {
    const std::size_t slot = collider._proxy;
    RemoveFromWorlds(*_proxies[slot]);
    if (slot != _proxies.size() - 1) {
        _proxies[slot] = std::move(_proxies.back());
        _proxies[slot]->collider->_proxy = slot;
    }
    _proxies.pop_back();
    collider._proxy = 0;
}

void ColliderSync::ForgetBody(const BodyRecord& body) {
    for (auto& p : _proxies) {
        if (p->body != &body) continue;
        p->body = nullptr;
        p->needsResolve = true;
    }
}

void ColliderSync::ReleaseAll() {
    for (auto& p : _proxies) {
        RemoveFromWorlds(*p);
        p->collider->_physics = nullptr;
    }
    _proxies.clear();
}

void ColliderSync::SyncAll() {
    if (_bodiesChanged) {
        for (auto& proxy : _proxies) proxy->needsResolve = true;
        _bodiesChanged = false;
    }
    for (auto& proxy : _proxies) Sync(*proxy);
}

BodyRecord* ColliderSync::ResolveBody(const Collider& collider) const {
    return _bodies.RecordOf(collider.AttachedBody());
}

void ColliderSync::Sync(ColliderProxy& p) {
    Collider& collider = *p.collider;
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.WorldVersion();
    const bool moved = version != p.version;
    bool changed = false;

    if (moved || p.needsResolve) {
        BodyRecord* body = _bodies.Empty() ? nullptr : ResolveBody(collider);
        if (body != p.body) {
            p.body = body;
            changed = true;
        }
        p.needsResolve = false;
    }
    if (moved) p.scale = transform.LossyScale();
    bool pose_changed = moved || collider.center != p.center || !p.inWorld;
    if (pose_changed) {
        p.center = collider.center;
        p.position = transform.TransformPoint(collider.center);
        p.rotation = transform.Rotation();
        btTransform pose(ToBullet(p.rotation), ToBullet(p.position));
        p.object.setWorldTransform(pose);
        changed = true;
    }
    p.version = version;

    const ColliderShape shape = collider.ShapeAtScale(p.scale);
    if (!p.shape || !(shape == p.shapeDesc)) {
        ReplaceShape(p, shape);
        pose_changed = true;
        changed = true;
    }

    const bool trigger = collider.isTrigger;
    const int group = trigger ? kTriggerGroup : (p.body && p.body->Simulated() ? kMovingGroup : kStaticGroup);
    if (!p.inWorld || group != p.group) {
        if (p.inWorld) _query.removeCollisionObject(&p.object);
        _query.addCollisionObject(&p.object, group, MaskOf(group));
        p.group = group;
        p.inWorld = true;
        changed = true;
    } else if (pose_changed) {
        _query.updateSingleAabb(&p.object);
    }
    if (trigger != p.trigger) {
        p.trigger = trigger;
        changed = true;
    }
    UpdateStandIn(p, pose_changed);
    if (changed) p.changed = true;
}

void ColliderSync::ReplaceShape(ColliderProxy& p, const ColliderShape& shape) {
    std::unique_ptr<btCollisionShape> old = std::move(p.shape);
    p.shape = MakeBulletShape(shape);
    p.shapeDesc = shape;
    // Cached pair algorithms may hold on to the old shape: drop them first.
    if (p.inWorld)
        _query.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(p.object.getBroadphaseHandle(),
                                                                               _query.getDispatcher());
    p.object.setCollisionShape(p.shape.get());
    if (p.standIn) {
        btDiscreteDynamicsWorld& dynamics = *_bodies.Dynamics();
        dynamics.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(p.standIn->getBroadphaseHandle(),
                                                                                 dynamics.getDispatcher());
        p.standIn->setCollisionShape(p.shape.get());
    }
}

void ColliderSync::UpdateStandIn(ColliderProxy& p, bool pose_changed) {
    btDiscreteDynamicsWorld* dynamics = _bodies.Dynamics();
    const bool wanted = dynamics && !p.trigger && !(p.body && p.body->Simulated());
    if (!wanted) {
        if (p.standIn) {
            dynamics->removeCollisionObject(p.standIn.get());
            p.standIn.reset();
        }
        return;
    }
    if (!p.standIn) {
        p.standIn = std::make_unique<btCollisionObject>();
        p.standIn->setCollisionShape(p.shape.get());
        p.standIn->setWorldTransform(p.object.getWorldTransform());
        p.standIn->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        p.standIn->setUserPointer(&p);
        dynamics->addCollisionObject(p.standIn.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else if (pose_changed) {
        p.standIn->setWorldTransform(p.object.getWorldTransform());
        dynamics->updateSingleAabb(p.standIn.get());
    }
}

void ColliderSync::RemoveFromWorlds(ColliderProxy& p) {
    if (p.inWorld) _query.removeCollisionObject(&p.object);
    p.inWorld = false;
    if (p.standIn) _bodies.Dynamics()->removeCollisionObject(p.standIn.get());
    p.standIn.reset();
}

}  // namespace engine
