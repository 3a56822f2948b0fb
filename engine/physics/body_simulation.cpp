/*
 * Moves the non-kinematic bodies through Bullet and writes the result back to their transforms.
 * Step gathers each body's solid colliders into its scratch list, PrepareBody hands over what
 * changed, Bullet steps once, and FollowSimulation copies poses and velocities out. Scratch is
 * compared with layout, the list the Bullet shape was built from, so an unchanged body is not
 * rebuilt. EnsureDynamics has to run before a Step with a simulated body, since nothing in Step
 * makes the dynamics world.
 */
#include "engine/physics/body_simulation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/bullet_bridge.hpp"
#include "engine/physics/collider_sync.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

// Bullet takes a mass of 0 as static, so a Rigidbody with zero or negative mass is simulated at
// this mass instead.
constexpr float kSmallestMass = 0.001f;
constexpr float kDegreesPerRadian = 57.29577951308232f;

// The offsets are worked out anew from world poses each step, so rounding has to be tolerated or a
// moving body could be rebuilt again and again.
bool SameLayout(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f))); }
// q and -q are the same rotation, hence the abs. The dot is the cosine of half the angle between
// them, so turns up to about 0.16 degrees count as equal.
bool SameLayout(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-6f; }

bool StandsAlone(const std::vector<BodyRecord::Child>& children) {
    return children.size() == 1 && SameLayout(children.front().position, glm::vec3(0.0f)) &&
           SameLayout(children.front().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// A body turns as the box around its shape would, whatever the shape, as Bullet's compounds
// do: a lone ball spins as it did when it was the one child of a compound.
btVector3 InertiaOf(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    if (shape.isCompound()) {
        shape.calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // The temporary compound does not own its child, so the shape outlives it. A ball of radius
    // 0.5 and mass 1 gets (1 + 1) / 12, about 0.167 per axis, where btSphereShape alone would give
    // 0.1.
    btCompoundShape one(false, 1);
    one.addChildShape(btTransform::getIdentity(), const_cast<btCollisionShape*>(&shape));
    one.calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace

BodySimulation::BodySimulation(btCollisionConfiguration& configuration, const PhysicsWorld& owner)
    : _configuration(configuration), _owner(owner) {}

BodyRecord* BodySimulation::RecordOf(const Rigidbody* rigidbody) const {
    if (!rigidbody || rigidbody->_physics != &_owner) return nullptr;
    return _bodies[rigidbody->_record].get();
}

bool BodySimulation::AnySimulated() const {
    return std::any_of(_bodies.begin(), _bodies.end(), [](const auto& b) { return b->Simulated(); });
}

// Records sit behind pointers because collider proxies keep a BodyRecord*: growing the vector or
// swapping slots must not move them.
void BodySimulation::Add(Rigidbody& rigidbody) {
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    rigidbody._record = _bodies.size();
    _bodies.push_back(std::move(record));
}

// The last record fills the hole: with three bodies, removing slot 0 puts the body of slot 2
// there. Bullet has to let go of the body before its record is freed, and ColliderSync::ForgetBody
// must already have cleared the proxies that point at it.
void BodySimulation::Remove(Rigidbody& rigidbody) {
    const std::size_t slot = rigidbody._record;
    if (_dynamics) RemoveBodyFromWorld(*_bodies[slot]);
    if (slot != _bodies.size() - 1) {
        _bodies[slot] = std::move(_bodies.back());
        _bodies[slot]->rigidbody->_record = slot;
    }
    _bodies.pop_back();
    rigidbody._record = 0;
}

void BodySimulation::ReleaseAll() {
    for (auto& b : _bodies) {
        RemoveBodyFromWorld(*b);
        b->rigidbody->_physics = nullptr;
    }
    _bodies.clear();
}

// The dynamics world keeps raw pointers to the other three, so they are made first.
void BodySimulation::EnsureDynamics() {
    if (_dynamics) return;
    _dispatcher = std::make_unique<btCollisionDispatcher>(&_configuration);
    _broadphase = std::make_unique<MovingTreeBroadphase>(ColliderSync::KeepsMoving);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          &_configuration);
    _dynamics->setGravity(ToBullet(_owner.Gravity()));
}

void BodySimulation::GravityChanged() {
    if (!_dynamics) return;
    _dynamics->setGravity(ToBullet(_owner.Gravity()));
    for (auto& b : _bodies)
        if (b->inWorld) ApplyGravity(*b);
}

// Bullet's addRigidBody and the world's setGravity overwrite a body's gravity unless it carries
// this flag, so a body without gravity needs the flag as well as the zero vector.
void BodySimulation::ApplyGravity(BodyRecord& b) {
    const bool use = b.rigidbody->useGravity;
    int flags = b.body->getFlags();
    b.body->setFlags(use ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    b.body->setGravity(use ? ToBullet(_owner.Gravity()) : btVector3(0, 0, 0));
    b.appliedGravity = use;
}

void BodySimulation::RemoveBodyFromWorld(BodyRecord& b) {
    if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.writtenVersion = ~std::uint64_t{0};  // pick the transform up again when it comes back
}

// Taking the body out first makes Bullet drop the pairs made with the old shape. The btRigidBody
// is made once and kept, so its velocities carry over a change of colliders.
void BodySimulation::RebuildBody(BodyRecord& b) {
    RemoveBodyFromWorld(b);
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    if (b.scratch.empty()) {
        // A body with no solid collider still falls; it just touches nothing.
        shape = std::make_unique<btSphereShape>(0.01f);
    } else if (StandsAlone(b.scratch)) {
        // One collider at the body's own place: its shape is the body's. A compound of one
        // would make Bullet keep and refresh a list of child pairs for every pair it meets.
        shape = MakeBulletShape(b.scratch.front().shape);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.scratch.size()));
        for (const BodyRecord::Child& child : b.scratch) {
            children.push_back(MakeBulletShape(child.shape));
            compound->addChildShape(btTransform(ToBullet(child.rotation), ToBullet(child.position)),
                                    children.back().get());
        }
        shape = std::move(compound);
    }
    const float mass = std::max(b.rigidbody->mass, kSmallestMass);
    const btVector3 inertia = InertiaOf(*shape, mass);
    // A new body starts at the identity pose; RemoveBodyFromWorld reset writtenVersion, so
    // PrepareBody places it before the step.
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
    // The body already points at the new shape, so the old one can be freed here. A compound does
    // not own its children, so the record keeps them alive.
    b.shape = std::move(shape);
    b.childShapes = std::move(children);
    b.layout = b.scratch;
    b.appliedMass = mass;
    _dynamics->addRigidBody(b.body.get());
    ApplyGravity(b);
    b.inWorld = true;
}

void BodySimulation::Step(float dt, const std::vector<std::unique_ptr<ColliderProxy>>& proxies) {
    TakeShapes(proxies);
    bool any = false;
    for (auto& b : _bodies)
        if (PrepareBody(*b)) any = true;
    if (!any) return;
    // With 0 substeps Bullet makes one step of exactly dt, without interpolation, so the poses
    // read next are the simulated ones.
    _dynamics->stepSimulation(dt, 0);
    FollowSimulation();
}

// Needs proxies that are already synced: their body, pose and shapeDesc are taken as they stand.
void BodySimulation::TakeShapes(const std::vector<std::unique_ptr<ColliderProxy>>& proxies) {
    for (auto& b : _bodies) {
        const Transform& t = b->rigidbody->GetTransform();
        b->position = t.Position();
        b->rotation = t.Rotation();
        b->scratch.clear();
    }
    for (auto& p : proxies) {
        BodyRecord* b = p->body;
        if (!b || p->trigger || !b->Simulated()) continue;
        // From world to body space: for a body at (10, 0, 0) with a yaw of 90, a collider centred
        // at (10, 0, 2) gets the offset (-2, 0, 0).
        const glm::quat inverse = glm::inverse(b->rotation);
        b->scratch.push_back({p->shapeDesc, inverse * (p->position - b->position), inverse * p->rotation});
    }
}

// Hands a body's shape, mass, gravity, pose and velocities to the simulation; false for a body not simulated.
bool BodySimulation::PrepareBody(BodyRecord& b) {
    Rigidbody& rigidbody = *b.rigidbody;
    if (!b.Simulated()) {
        if (b.inWorld) RemoveBodyFromWorld(b);
        return false;
    }
    // Children are compared in order, so a reshuffled proxy list counts as a change too.
    bool same = b.body && b.inWorld && b.layout.size() == b.scratch.size();
    for (std::size_t i = 0; same && i < b.layout.size(); ++i)
        same = b.layout[i].shape == b.scratch[i].shape && SameLayout(b.layout[i].position, b.scratch[i].position) &&
               SameLayout(b.layout[i].rotation, b.scratch[i].rotation);
    if (!same) RebuildBody(b);
    const float mass = std::max(rigidbody.mass, kSmallestMass);
    if (mass != b.appliedMass) {
        const btVector3 inertia = InertiaOf(*b.shape, mass);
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
    // Without its flag, _velocity is only a copy of Bullet's. The early return above leaves the
    // flags standing, so a velocity set on a kinematic body is applied once it is simulated.
    if (rigidbody._velocityChanged) b.body->setLinearVelocity(ToBullet(rigidbody._velocity));
    if (rigidbody._angularVelocityChanged)
        b.body->setAngularVelocity(ToBullet(rigidbody._angularVelocity / kDegreesPerRadian));
    rigidbody._velocityChanged = rigidbody._angularVelocityChanged = false;
    return true;
}

void BodySimulation::FollowSimulation() {
    for (auto& bp : _bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rigidbody = *b.rigidbody;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = rigidbody.GetTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Read after the write, so that PrepareBody can tell this move from one made by others.
        b.writtenVersion = t.WorldVersion();
        rigidbody._velocity = ToGlm(b.body->getLinearVelocity());
        rigidbody._angularVelocity = ToGlm(b.body->getAngularVelocity()) * kDegreesPerRadian;
    }
}

}  // namespace engine
