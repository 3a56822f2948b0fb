#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Broadphase groups of the query world. Two solid colliders without a simulated
// body never need a pair: nothing about them can be reported.
constexpr int kTriggerGroup = 1 << 0;
constexpr int kStaticGroup = 1 << 1;  // solid, static or on a kinematic body
constexpr int kMovingGroup = 1 << 2;  // solid, on a simulated body
constexpr int kAllGroups = kTriggerGroup | kStaticGroup | kMovingGroup;

int MaskOf(int group) { return group == kStaticGroup ? (kTriggerGroup | kMovingGroup) : kAllGroups; }

// Solid pairs count as touching from 1 cm apart and stay touching up to 2 cm,
// so a body resting on the floor doesn't flicker between enter and exit.
constexpr float kContactEnterDistance = 0.01f;
constexpr float kContactKeepDistance = 0.02f;
// Bullet rounds box edges by the margin; a small one keeps triggers and rays true to the box.
constexpr float kBoxMargin = 0.01f;
constexpr float kSmallestRadius = 1e-4f;
constexpr float kSmallestMass = 0.001f;
constexpr float kDegreesPerRadian = 57.29577951308232f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
    switch (shape.type) {
        case ColliderShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
            const float smallest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case ColliderShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, kSmallestRadius));
        case ColliderShapeType::Capsule: {
            const float radius = std::max(shape.radius, kSmallestRadius);
            const float straight = std::max(0.0f, 2.0f * (shape.halfHeight - shape.radius));
            if (shape.direction == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (shape.direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return nullptr;
}

enum class PairKind : std::uint8_t { Trigger, Contact };
constexpr std::uint8_t kSideA = 1;
constexpr std::uint8_t kSideB = 2;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

bool SameLayout(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f))); }
bool SameLayout(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-6f; }

}  // namespace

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
    bool changed = true;                           // anything pair-relevant changed since the last overlap pass
    int pairCount = 0;                             // live pair states that name this proxy
};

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

struct PairState {
    Ref<Collider> a, b;  // a has the lower id
    ColliderProxy* proxyA = nullptr;
    ColliderProxy* proxyB = nullptr;
    PairKind kind = PairKind::Trigger;
    std::uint8_t delivered = 0;  // sides whose enter has started to be delivered
    std::uint32_t serial = 0;
    std::uint64_t pass = 0;      // the last overlap pass that saw it
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};      // towards a
};

struct PendingEvent {
    PairKind kind = PairKind::Trigger;
    bool enter = false;
    bool done = false;
    std::uint8_t sides = 0;  // exits: the sides to tell
    std::uint32_t serial = 0;
    std::uint64_t key = 0;
    Ref<Collider> a, b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards a
};

struct Touch {
    float distance = std::numeric_limits<float>::infinity();
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards the pair's side a
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : owner(owner) {
        query.setForceUpdateAllAabbs(false);
        // Most colliders are tweened every step: let their boxes run a step ahead
        // and find all new pairs in one tree-against-tree pass per step.
        queryBroadphase.setVelocityPrediction(1.0f);
        queryBroadphase.m_deferedcollide = true;
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher queryDispatcher{&configuration};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &configuration};

    // The dynamics world exists from the first simulated body on.
    std::unique_ptr<btCollisionDispatcher> dynamicsDispatcher;
    std::unique_ptr<btDbvtBroadphase> dynamicsBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<std::uint64_t, PairState> pairs;
    std::vector<PendingEvent> events;
    std::size_t cursor = 0;
    bool delivering = false;
    bool bodiesChanged = false;
    std::uint32_t nextId = 1;
    std::uint32_t nextSerial = 1;
    std::uint64_t pass = 0;
    btManifoldArray manifolds;

    // ---- Proxies
    ColliderProxy* ProxyOf(const btCollisionObject* object) const {
        return static_cast<ColliderProxy*>(object->getUserPointer());
    }
    BodyRecord* ResolveBody(const Collider& collider) const {
        Rigidbody* rigidbody = collider.AttachedBody();
        if (!rigidbody || rigidbody->_physics != &owner) return nullptr;
        return bodies[rigidbody->_record].get();
    }
    void SyncAll() {
        if (bodiesChanged) {
            for (auto& proxy : proxies) proxy->needsResolve = true;
            bodiesChanged = false;
        }
        for (auto& proxy : proxies) Sync(*proxy);
    }
    void Sync(ColliderProxy& p);
    void ReplaceShape(ColliderProxy& p, const ColliderShape& shape);
    void UpdateStandIn(ColliderProxy& p, bool pose_changed);
    void RemoveFromWorlds(ColliderProxy& p);

    // ---- Bodies
    bool AnySimulated() const {
        return std::any_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->Simulated(); });
    }
    void EnsureDynamics();
    void StepBodies(float dt);
    void RebuildBody(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);

    // ---- Overlaps and events
    void FindOverlaps();
    bool Narrow(btBroadphasePair& pair, const btCollisionObject* side_a, Touch& out);
    void EndPair(std::unordered_map<std::uint64_t, PairState>::iterator it, std::vector<PendingEvent>& out);
    void DeliverEvents();
    void Deliver(const PendingEvent& event);
    void DeliverSide(PairKind kind, bool enter, const Ref<Collider>& self, const Ref<Collider>& other, glm::vec3 point,
                     glm::vec3 normal);
};

// ---------------------------------------------------------------- proxies

void PhysicsWorld::Impl::Sync(ColliderProxy& p) {
    Collider& collider = *p.collider;
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.WorldVersion();
    const bool moved = version != p.version;
    bool changed = false;

    if (moved || p.needsResolve) {
        BodyRecord* body = bodies.empty() ? nullptr : ResolveBody(collider);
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
        if (p.inWorld) query.removeCollisionObject(&p.object);
        query.addCollisionObject(&p.object, group, MaskOf(group));
        p.group = group;
        p.inWorld = true;
        changed = true;
    } else if (pose_changed) {
        query.updateSingleAabb(&p.object);
    }
    if (trigger != p.trigger) {
        p.trigger = trigger;
        changed = true;
    }
    UpdateStandIn(p, pose_changed);
    if (changed) p.changed = true;
}

void PhysicsWorld::Impl::ReplaceShape(ColliderProxy& p, const ColliderShape& shape) {
    std::unique_ptr<btCollisionShape> old = std::move(p.shape);
    p.shape = MakeShape(shape);
    p.shapeDesc = shape;
    // Cached pair algorithms may hold on to the old shape: drop them first.
    if (p.inWorld)
        query.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(p.object.getBroadphaseHandle(),
                                                                              query.getDispatcher());
    p.object.setCollisionShape(p.shape.get());
    if (p.standIn) {
        dynamics->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(p.standIn->getBroadphaseHandle(),
                                                                                  dynamics->getDispatcher());
        p.standIn->setCollisionShape(p.shape.get());
    }
}

void PhysicsWorld::Impl::UpdateStandIn(ColliderProxy& p, bool pose_changed) {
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

void PhysicsWorld::Impl::RemoveFromWorlds(ColliderProxy& p) {
    if (p.inWorld) query.removeCollisionObject(&p.object);
    p.inWorld = false;
    if (p.standIn) dynamics->removeCollisionObject(p.standIn.get());
    p.standIn.reset();
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::EnsureDynamics() {
    if (dynamics) return;
    dynamicsDispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
    dynamicsBroadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dynamicsDispatcher.get(), dynamicsBroadphase.get(),
                                                         solver.get(), &configuration);
    dynamics->setGravity(ToBullet(owner._gravity));
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    const bool use = b.rigidbody->useGravity;
    int flags = b.body->getFlags();
    b.body->setFlags(use ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    b.body->setGravity(use ? ToBullet(owner._gravity) : btVector3(0, 0, 0));
    b.appliedGravity = use;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
    if (b.inWorld) dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.writtenVersion = ~std::uint64_t{0};  // pick the transform up again when it comes back
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    RemoveBodyFromWorld(b);
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    if (b.scratch.empty()) {
        // A body with no solid collider still falls; it just touches nothing.
        shape = std::make_unique<btSphereShape>(0.01f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.scratch.size()));
        for (const BodyRecord::Child& child : b.scratch) {
            children.push_back(MakeShape(child.shape));
            compound->addChildShape(btTransform(ToBullet(child.rotation), ToBullet(child.position)),
                                    children.back().get());
        }
        shape = std::move(compound);
    }
    const float mass = std::max(b.rigidbody->mass, kSmallestMass);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        // Few bodies, and a sleeping one would float when its floor goes away.
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(ToBullet(b.rigidbody->_velocity));
        b.body->setAngularVelocity(ToBullet(b.rigidbody->_angularVelocity / kDegreesPerRadian));
    } else {
        b.body->setCollisionShape(shape.get());
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    int flags = b.body->getCollisionFlags();
    if (b.scratch.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.shape = std::move(shape);
    b.childShapes = std::move(children);
    b.layout = b.scratch;
    b.appliedMass = mass;
    dynamics->addRigidBody(b.body.get());
    ApplyGravity(b);
    b.inWorld = true;
}

void PhysicsWorld::Impl::StepBodies(float dt) {
    for (auto& b : bodies) {
        const Transform& t = b->rigidbody->GetTransform();
        b->position = t.Position();
        b->rotation = t.Rotation();
        b->scratch.clear();
    }
    for (auto& p : proxies) {
        BodyRecord* b = p->body;
        if (!b || p->trigger || !b->Simulated()) continue;
        const glm::quat inverse = glm::inverse(b->rotation);
        b->scratch.push_back({p->shapeDesc, inverse * (p->position - b->position), inverse * p->rotation});
    }

    bool any = false;
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        Rigidbody& rigidbody = *b.rigidbody;
        if (!b.Simulated()) {
            if (b.inWorld) RemoveBodyFromWorld(b);
            continue;
        }
        any = true;
        bool same = b.body && b.inWorld && b.layout.size() == b.scratch.size();
        for (std::size_t i = 0; same && i < b.layout.size(); ++i)
            same = b.layout[i].shape == b.scratch[i].shape && SameLayout(b.layout[i].position, b.scratch[i].position) &&
                   SameLayout(b.layout[i].rotation, b.scratch[i].rotation);
        if (!same) RebuildBody(b);
        const float mass = std::max(rigidbody.mass, kSmallestMass);
        if (mass != b.appliedMass) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(mass, inertia);
            b.body->setMassProps(mass, inertia);
            b.body->updateInertiaTensor();
            b.appliedMass = mass;
        }
        if (rigidbody.useGravity != b.appliedGravity) ApplyGravity(b);
        if (rigidbody.GetTransform().WorldVersion() != b.writtenVersion) {
            // Code or a tween moved the body: it continues from there.
            btTransform pose(ToBullet(b.rotation), ToBullet(b.position));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
        }
        if (rigidbody._velocityChanged) b.body->setLinearVelocity(ToBullet(rigidbody._velocity));
        if (rigidbody._angularVelocityChanged)
            b.body->setAngularVelocity(ToBullet(rigidbody._angularVelocity / kDegreesPerRadian));
        rigidbody._velocityChanged = rigidbody._angularVelocityChanged = false;
    }
    if (!any) return;

    dynamics->stepSimulation(dt, 0);

    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rigidbody = *b.rigidbody;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = rigidbody.GetTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        b.writtenVersion = t.WorldVersion();
        rigidbody._velocity = ToGlm(b.body->getLinearVelocity());
        rigidbody._angularVelocity = ToGlm(b.body->getAngularVelocity()) * kDegreesPerRadian;
    }
}

// ---------------------------------------------------------------- overlaps

bool PhysicsWorld::Impl::Narrow(btBroadphasePair& pair, const btCollisionObject* side_a, Touch& out) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = queryDispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return false;

    // The persistent points of earlier steps would outlive the real overlap:
    // every step asks afresh.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, query.getDispatchInfo(), &result);

    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    bool found = false;
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold* manifold = manifolds[i];
        const bool a_first = manifold->getBody0() == side_a;
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() >= out.distance) continue;
            found = true;
            out.distance = point.getDistance();
            out.point = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            out.normal = a_first ? normal : -normal;
        }
    }
    return found;
}

void PhysicsWorld::Impl::EndPair(std::unordered_map<std::uint64_t, PairState>::iterator it,
                                 std::vector<PendingEvent>& out) {
    PairState& state = it->second;
    if (state.delivered) {
        PendingEvent exit;
        exit.kind = state.kind;
        exit.enter = false;
        exit.sides = state.delivered;
        exit.serial = state.serial;
        exit.key = it->first;
        exit.a = state.a;
        exit.b = state.b;
        exit.point = state.point;
        exit.normal = state.normal;
        out.push_back(exit);
    }
    --state.proxyA->pairCount;
    --state.proxyB->pairCount;
    pairs.erase(it);
}

void PhysicsWorld::Impl::FindOverlaps() {
    ++pass;
    query.computeOverlappingPairs();
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;

    btBroadphasePairArray& array = query.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) {
        btBroadphasePair& pair = array[i];
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        ColliderProxy* a = ProxyOf(o0);
        ColliderProxy* b = ProxyOf(o1);
        if (a->id > b->id) std::swap(a, b);

        // Parts of one body, or of one object without a body, are one thing.
        if (a->body ? a->body == b->body : (!b->body && a->collider->Object() == b->collider->Object())) continue;
        PairKind kind;
        if (a->trigger || b->trigger) kind = PairKind::Trigger;
        else if ((a->body && a->body->Simulated()) || (b->body && b->body->Simulated())) kind = PairKind::Contact;
        else continue;

        const std::uint64_t key = PairKey(a->id, b->id);
        auto it = (a->pairCount > 0 && b->pairCount > 0) ? pairs.find(key) : pairs.end();
        if (!a->changed && !b->changed) {
            // Nothing moved or changed: the answer of the last pass still holds.
            if (it != pairs.end() && it->second.kind == kind) it->second.pass = pass;
            continue;
        }

        Touch touch;
        bool overlapping = false;
        if (TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                                 pair.m_pProxy1->m_aabbMax) &&
            Narrow(pair, &a->object, touch)) {
            if (kind == PairKind::Trigger) overlapping = touch.distance <= 0.0f;
            else {
                const bool touching = it != pairs.end() && it->second.kind == kind;
                overlapping = touch.distance <= (touching ? kContactKeepDistance : kContactEnterDistance);
            }
        }
        if (!overlapping) continue;

        if (it != pairs.end() && it->second.kind != kind) {
            // A collider turned trigger (or back) mid-overlap: one overlap ends, the other begins.
            EndPair(it, exits);
            it = pairs.end();
        }
        if (it == pairs.end()) {
            PairState state;
            state.a = a->ref;
            state.b = b->ref;
            state.proxyA = a;
            state.proxyB = b;
            state.kind = kind;
            state.serial = nextSerial++;
            it = pairs.emplace(key, state).first;
            ++a->pairCount;
            ++b->pairCount;
            PendingEvent enter;
            enter.kind = kind;
            enter.enter = true;
            enter.serial = state.serial;
            enter.key = key;
            enter.a = a->ref;
            enter.b = b->ref;
            enters.push_back(enter);
        }
        it->second.pass = pass;
        it->second.point = touch.point;
        it->second.normal = touch.normal;
    }

    std::vector<std::uint64_t> ended;
    for (const auto& [key, state] : pairs)
        if (state.pass != pass) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    for (std::uint64_t key : ended) EndPair(pairs.find(key), exits);
    for (auto& p : proxies) p->changed = false;

    // Ends first, so a collider leaving one trigger for the next hears it in that order.
    for (PendingEvent& e : exits) events.push_back(std::move(e));
    for (PendingEvent& e : enters) {
        const PairState& state = pairs.at(e.key);
        e.point = state.point;
        e.normal = state.normal;
        events.push_back(std::move(e));
    }
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::Impl::DeliverEvents() {
    if (delivering) return;  // the running loop picks new events up
    delivering = true;
    while (cursor < events.size()) {
        PendingEvent event = events[cursor];
        events[cursor].done = true;
        ++cursor;
        if (!event.done) Deliver(event);
    }
    events.clear();
    cursor = 0;
    delivering = false;
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& event) {
    if (!event.enter) {
        if (event.sides & kSideA) DeliverSide(event.kind, false, event.a, event.b, event.point, event.normal);
        if (event.sides & kSideB) DeliverSide(event.kind, false, event.b, event.a, event.point, -event.normal);
        return;
    }
    // An enter goes out only while its overlap lives. Both sides met in the same step, so
    // both hear it even when the first side's callback switches a collider off; the exit
    // that follows is owed to both, as every enter is matched by an exit.
    auto it = pairs.find(event.key);
    if (it == pairs.end() || it->second.serial != event.serial) return;
    it->second.delivered |= kSideA | kSideB;
    DeliverSide(event.kind, true, event.a, event.b, event.point, event.normal);
    DeliverSide(event.kind, true, event.b, event.a, event.point, -event.normal);
}

void PhysicsWorld::Impl::DeliverSide(PairKind kind, bool enter, const Ref<Collider>& self, const Ref<Collider>& other,
                                     glm::vec3 point, glm::vec3 normal) {
    Collider* collider = self.Get();
    if (!collider || !other) return;
    // A snapshot: callbacks may add, remove or destroy components as they go.
    std::vector<Ref<Component>> receivers;
    auto collect = [&receivers](const SceneObject& object) {
        const auto& components = object.Components();
        for (std::size_t i = 1; i < components.size(); ++i)
            if (components[i]->Alive()) receivers.emplace_back(components[i].get());
    };
    collect(*collider->Object());
    if (Rigidbody* body = collider->AttachedBody(); body && body->Object() != collider->Object())
        collect(*body->Object());

    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        Collider* mine = self.Get();
        Collider* theirs = other.Get();
        if (!mine || !theirs) return;
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (kind == PairKind::Trigger) {
            if (enter) component->OnTriggerEnter(*theirs);
            else component->OnTriggerExit(*theirs);
        } else {
            const Collision collision{mine, theirs, point, normal};
            if (enter) component->OnCollisionEnter(collision);
            else component->OnCollisionExit(collision);
        }
    }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's worlds must let go of every object before either side is freed.
    Impl& impl = *_impl;
    for (auto& p : impl.proxies) {
        impl.RemoveFromWorlds(*p);
        p->collider->_physics = nullptr;
    }
    for (auto& b : impl.bodies) {
        impl.RemoveBodyFromWorld(*b);
        b->rigidbody->_physics = nullptr;
    }
    impl.pairs.clear();
    impl.proxies.clear();
    impl.bodies.clear();
}

PhysicsWorld* PhysicsWorld::Of(World& world) { return world.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _gravity = gravity;
    if (!_impl->dynamics) return;
    _impl->dynamics->setGravity(ToBullet(gravity));
    for (auto& b : _impl->bodies)
        if (b->inWorld) _impl->ApplyGravity(*b);
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->proxies.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->bodies.size()); }

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(); }

void PhysicsWorld::Adopt(World& world) {
    // Colliders and bodies enabled before this system was added join now.
    _adopted = true;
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

void PhysicsWorld::PhysicsStep(World& world, float dt) {
    Impl& impl = *_impl;
    if (!_adopted) Adopt(world);
    impl.DeliverEvents();  // exits of colliders that left since the last step

    const bool simulate = impl.AnySimulated();
    if (simulate) impl.EnsureDynamics();
    impl.SyncAll();
    if (impl.dynamics && !impl.bodies.empty()) {
        impl.StepBodies(dt);
        if (simulate) impl.SyncAll();
    }
    impl.FindOverlaps();
    impl.DeliverEvents();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._physics) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(&collider);
    proxy->id = _impl->nextId++;
    proxy->object.setUserPointer(proxy.get());
    // Query objects never sleep: overlaps are asked of them every step.
    proxy->object.setActivationState(DISABLE_DEACTIVATION);
    collider._physics = this;
    collider._proxy = _impl->proxies.size();
    _impl->proxies.push_back(std::move(proxy));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._physics != this) return;
    Impl& impl = *_impl;
    ColliderProxy& p = *impl.proxies[collider._proxy];
    if (p.pairCount > 0) {
        std::vector<std::uint64_t> keys;
        for (const auto& [key, state] : impl.pairs)
            if (state.proxyA == &p || state.proxyB == &p) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        std::vector<PendingEvent> exits;
        for (std::uint64_t key : keys) impl.EndPair(impl.pairs.find(key), exits);
        for (PendingEvent& e : exits) impl.events.push_back(std::move(e));
    }
    ForgetCollider(collider);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (collider._physics != this) return;
    Impl& impl = *_impl;
    const std::size_t slot = collider._proxy;
    ColliderProxy& p = *impl.proxies[slot];
    if (p.pairCount > 0) {
        for (auto it = impl.pairs.begin(); it != impl.pairs.end();) {
            if (it->second.proxyA == &p || it->second.proxyB == &p) {
                --it->second.proxyA->pairCount;
                --it->second.proxyB->pairCount;
                it = impl.pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    impl.RemoveFromWorlds(p);
    if (slot != impl.proxies.size() - 1) {
        impl.proxies[slot] = std::move(impl.proxies.back());
        impl.proxies[slot]->collider->_proxy = slot;
    }
    impl.proxies.pop_back();
    collider._physics = nullptr;
    collider._proxy = 0;
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    // Exits still waiting that name this collider go out now, while it can be named.
    Impl& impl = *_impl;
    const Ref<Collider> dying(&collider);
    for (std::size_t i = impl.cursor; i < impl.events.size(); ++i) {
        if (impl.events[i].done || impl.events[i].enter) continue;
        if (impl.events[i].a.GetHandle() != dying.GetHandle() && impl.events[i].b.GetHandle() != dying.GetHandle())
            continue;
        PendingEvent event = impl.events[i];
        impl.events[i].done = true;
        impl.Deliver(event);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._physics) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &body;
    body._physics = this;
    body._record = _impl->bodies.size();
    _impl->bodies.push_back(std::move(record));
    _impl->bodiesChanged = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._physics != this) return;
    Impl& impl = *_impl;
    const std::size_t slot = body._record;
    BodyRecord& record = *impl.bodies[slot];
    if (impl.dynamics) impl.RemoveBodyFromWorld(record);
    for (auto& p : impl.proxies) {
        if (p->body != &record) continue;
        p->body = nullptr;
        p->needsResolve = true;
    }
    if (slot != impl.bodies.size() - 1) {
        impl.bodies[slot] = std::move(impl.bodies.back());
        impl.bodies[slot]->rigidbody->_record = slot;
    }
    impl.bodies.pop_back();
    impl.bodiesChanged = true;
    body._physics = nullptr;
    body._record = 0;
}

// ---------------------------------------------------------------- queries

namespace {

// Ray filter and collector: layers, triggers, and no collider that holds the ray's origin.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };
    RayCollector(glm::vec3 origin, unsigned mask, bool triggers, bool all)
        : origin(origin), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
        if (!triggers && p->trigger) return false;
        const int layer = p->collider->Object()->Layer();
        if (((mask >> layer) & 1u) == 0) return false;
        return !ShapeContainsPoint(p->shapeDesc, p->position, p->rotation, origin);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal = normal_in_world ? result.m_hitNormalLocal
                                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_collisionObject = object;
        if (all) {
            hits.push_back({object, result.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        if (hits.empty()) hits.push_back({object, result.m_hitFraction, normal});
        else hits[0] = {object, result.m_hitFraction, normal};
        return result.m_hitFraction;
    }

    glm::vec3 origin;
    unsigned mask;
    bool triggers;
    bool all;
    std::vector<Hit> hits;
};

struct SphereCollector : btCollisionWorld::ContactResultCallback {
    SphereCollector(const btCollisionObject* probe, unsigned mask, bool triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == probe) return false;
        const auto* p = static_cast<const ColliderProxy*>(object->getUserPointer());
        if (!triggers && p->trigger) return false;
        return ((mask >> p->collider->Object()->Layer()) & 1u) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (point.getDistance() > 0.0f) return 0;
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                           : w0->getCollisionObject();
        found.push_back(static_cast<ColliderProxy*>(other->getUserPointer()));
        return 0;
    }

    const btCollisionObject* probe;
    unsigned mask;
    bool triggers;
    std::vector<ColliderProxy*> found;
};

// Casts one ray into the query world; `all` keeps every hit, otherwise only the nearest.
std::vector<RaycastHit> CastRay(btCollisionWorld& query, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                unsigned layerMask, bool includeTriggers, bool all) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) || query.getNumCollisionObjects() == 0)
        return hits;
    const glm::vec3 unit = direction / length;

    // A very long ray loses float precision in Bullet: stop it just past everything there is.
    btVector3 low, high;
    query.getBroadphase()->getBroadphaseAabb(low, high);
    const glm::vec3 middle = (ToGlm(low) + ToGlm(high)) * 0.5f;
    const float reach = glm::distance(origin, middle) + glm::length(ToGlm(high) - ToGlm(low)) * 0.5f + 1.0f;
    const float cast = std::min(maxDistance, reach);

    RayCollector collector(origin, layerMask, includeTriggers, all);
    query.rayTest(ToBullet(origin), ToBullet(origin + unit * cast), collector);
    for (const RayCollector::Hit& hit : collector.hits) {
        auto* p = static_cast<ColliderProxy*>(hit.object->getUserPointer());
        RaycastHit out;
        out.distance = hit.fraction * cast;
        out.point = origin + unit * out.distance;
        out.normal = hit.normal.length2() > 0 ? ToGlm(hit.normal.normalized()) : -unit;
        out.collider = p->collider;
        out.object = p->collider->Object();
        hits.push_back(out);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                unsigned layerMask, bool includeTriggers) {
    SyncTransforms();
    std::vector<RaycastHit> hits = CastRay(_impl->query, origin, direction, maxDistance, layerMask, includeTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 unsigned layerMask, bool includeTriggers) {
    SyncTransforms();
    return CastRay(_impl->query, origin, direction, maxDistance, layerMask, includeTriggers, true);
}

std::optional<RaycastHit> PhysicsWorld::RayCast(const Ray& ray, float maxDistance, unsigned layerMask,
                                                bool includeTriggers) {
    return RayCast(ray.origin, ray.direction, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, unsigned layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> found;
    if (!(radius >= 0.0f)) return found;
    SyncTransforms();
    btSphereShape ball(std::max(radius, kSmallestRadius));
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereCollector collector(&probe, layerMask, includeTriggers);
    _impl->query.contactTest(&probe, collector);
    std::sort(collector.found.begin(), collector.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    for (ColliderProxy* p : collector.found) found.push_back(p->collider);
    return found;
}

}  // namespace engine
