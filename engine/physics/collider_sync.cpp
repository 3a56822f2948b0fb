#include "engine/physics/collider_sync.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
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

// A stand-in is static to the dynamics world: it meets bodies, never another static.
constexpr int kStandInGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStandInMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

}  // namespace

ColliderSync::ColliderSync(btCollisionConfiguration& configuration, BodySimulation& bodies)
    : _dispatcher(&configuration),
      _broadphase(KeepsMoving),
      _query(&_dispatcher, &_broadphase, &configuration),
      _bodies(bodies) {
    _query.setForceUpdateAllAabbs(false);
    // Most colliders are tweened every step: let their boxes run a step ahead
    // and find all new pairs in one tree-against-tree pass per step.
    _broadphase.setVelocityPrediction(1.0f);
    _broadphase.m_deferedcollide = true;
}

bool ColliderSync::KeepsMoving(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const auto* owner = static_cast<const ColliderProxy*>(object->getUserPointer());
    return !owner || owner->comesAndGoes;
}

void ColliderSync::Add(Collider& collider) {
    std::unique_ptr<ColliderProxy> proxy;
    if (collider._parked) {
        proxy = TakeSlot(_parked, collider._proxy);
        collider._parked = false;
        FilterIn(*proxy);
        proxy->returned = true;
        // Everything is looked at afresh, as for a new collider: it may have moved, changed or
        // found a body while it was away.
        proxy->version = ~std::uint64_t{0};
        proxy->needsResolve = true;
        proxy->changed = true;
    } else {
        proxy = std::make_unique<ColliderProxy>();
        proxy->collider = &collider;
        proxy->ref = Ref<Collider>(&collider);
        proxy->object.setUserPointer(proxy.get());
        // Query objects never sleep: overlaps are asked of them every step.
        proxy->object.setActivationState(DISABLE_DEACTIVATION);
    }
    proxy->id = _nextId++;
    collider._proxy = _proxies.size();
    _proxies.push_back(std::move(proxy));
}

void ColliderSync::Park(Collider& collider) {
    std::unique_ptr<ColliderProxy> proxy = TakeSlot(_proxies, collider._proxy);
    FilterOut(*proxy);
    proxy->comesAndGoes = true;
    // Its body may go while it waits: it looks for one again when it comes back.
    proxy->body = nullptr;
    collider._parked = true;
    collider._proxy = _parked.size();
    _parked.push_back(std::move(proxy));
}

void ColliderSync::Remove(Collider& collider) {
    std::unique_ptr<ColliderProxy> proxy = TakeSlot(collider._parked ? _parked : _proxies, collider._proxy);
    RemoveFromWorlds(*proxy);
    collider._parked = false;
    collider._proxy = 0;
}

std::unique_ptr<ColliderProxy> ColliderSync::TakeSlot(std::vector<std::unique_ptr<ColliderProxy>>& list,
                                                      std::size_t slot) {
    std::unique_ptr<ColliderProxy> taken = std::move(list[slot]);
    if (slot != list.size() - 1) {
        list[slot] = std::move(list.back());
        list[slot]->collider->_proxy = slot;
    }
    list.pop_back();
    return taken;
}

void ColliderSync::ForgetBody(const BodyRecord& body) {
    for (auto& p : _proxies) {
        if (p->body != &body) continue;
        p->body = nullptr;
        p->needsResolve = true;
    }
}

void ColliderSync::ReleaseAll() {
    for (auto* list : {&_proxies, &_parked}) {
        for (auto& p : *list) {
            RemoveFromWorlds(*p);
            p->collider->_physics = nullptr;
            p->collider->_parked = false;
        }
        list->clear();
    }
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

    // The body a collider reports to changes only with the hierarchy above it (a parent set, a
    // body enabled or disabled): looked for again when the world's structure changed, not each
    // time the collider moves (a walk up its parents' components, most of a moving piece's sync).
    const std::uint64_t structure = collider.GetWorld().StructureVersion();
    if (p.needsResolve || structure != p.structure) {
        p.structure = structure;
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
        if (p.returned) MovingTreeBroadphase::Restage(_query, p.object);
        else _query.updateSingleAabb(&p.object);
    }
    if (trigger != p.trigger) {
        p.trigger = trigger;
        changed = true;
    }
    UpdateStandIn(p, pose_changed);
    p.returned = false;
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
        dynamics->addCollisionObject(p.standIn.get(), kStandInGroup, kStandInMask);
    } else if (pose_changed) {
        p.standIn->setWorldTransform(p.object.getWorldTransform());
        if (p.returned) MovingTreeBroadphase::Restage(*dynamics, *p.standIn);
        else dynamics->updateSingleAabb(p.standIn.get());
    }
}

// Bullet frees a broadphase proxy when its object leaves a world, and makes one when it comes back:
// a parked proxy stays in, with a filter that lets it meet nothing. The query world's pairs that
// already name it are left to lapse (the overlap pass and the queries pass a parked proxy by);
// the dynamics world would go on colliding with the stand-in's, so those go now.
void ColliderSync::FilterOut(ColliderProxy& p) {
    p.parked = true;
    if (p.inWorld) {
        btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
        handle->m_collisionFilterGroup = 0;
        handle->m_collisionFilterMask = 0;
    }
    if (p.standIn) {
        btDiscreteDynamicsWorld& dynamics = *_bodies.Dynamics();
        btBroadphaseProxy* handle = p.standIn->getBroadphaseHandle();
        dynamics.getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
            handle, dynamics.getDispatcher());
        handle->m_collisionFilterGroup = 0;
        handle->m_collisionFilterMask = 0;
    }
}

void ColliderSync::FilterIn(ColliderProxy& p) {
    p.parked = false;
    if (p.inWorld) {
        btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
        handle->m_collisionFilterGroup = p.group;
        handle->m_collisionFilterMask = MaskOf(p.group);
    }
    if (p.standIn) {
        btBroadphaseProxy* handle = p.standIn->getBroadphaseHandle();
        handle->m_collisionFilterGroup = kStandInGroup;
        handle->m_collisionFilterMask = kStandInMask;
    }
}

void ColliderSync::RemoveFromWorlds(ColliderProxy& p) {
    if (p.inWorld) _query.removeCollisionObject(&p.object);
    p.inWorld = false;
    if (p.standIn) _bodies.Dynamics()->removeCollisionObject(p.standIn.get());
    p.standIn.reset();
}

}  // namespace engine
