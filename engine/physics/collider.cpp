/*
 * Ties colliders to the physics world as they are switched on, off and destroyed, and answers
 * questions about their shape in world space. Each collider type turns its local sizes into a
 * ColliderShape through ShapeAtScale; Bounds and ContainsPoint work from that shape plus the
 * transform's position and rotation. They read the current transform, not the proxy the physics
 * world holds.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    // The world always switches a collider off before freeing it; this only
    // guards colliders freed some other way (a test's bare component).
    if (_physics) _physics->ForgetCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    // A parked collider is already out of play, and its _proxy is then a slot in the parked list,
    // not the registered one.
    if (_physics && !_parked) _physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Last moment the other sides can be told about this collider by reference.
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->ColliderDestroyed(*this);
    // Its parked proxy is freed now, not when the component's memory goes at the end of the frame.
    if (_physics) _physics->ForgetCollider(*this);
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

ColliderShape Collider::ScaledShape() const { return ShapeAtScale(GetTransform().LossyScale()); }

engine::Bounds Collider::Bounds() const {
    const Transform& transform = GetTransform();
    const ColliderShape shape = ScaledShape();
    const glm::mat3 axes = glm::mat3_cast(transform.Rotation());
    glm::vec3 half(0.0f);
    switch (shape.type) {
        case ColliderShapeType::Box:
            // Each turned axis adds its reach along the world axes: a box with half extents of 1,
            // yawed by 45 degrees, reaches 0.707 + 0.707 = 1.414 along x and z.
            for (int axis = 0; axis < 3; ++axis) half += glm::abs(axes[axis]) * shape.halfExtents[axis];
            break;
        case ColliderShapeType::Sphere:
            half = glm::vec3(shape.radius);
            break;
        case ColliderShapeType::Capsule:
            // The segment between the cap centres, then the radius all round: an upright pill with
            // halfHeight 1 and radius 0.5 gives (0.5, 1, 0.5).
            half = glm::abs(axes[shape.direction]) * (shape.halfHeight - shape.radius) + glm::vec3(shape.radius);
            break;
    }
    return {transform.TransformPoint(center), half};
}

// The search starts at the collider's own object and goes up. A disabled body is passed over, so
// an enabled one further up takes the collider; a kinematic body counts like any other.
Rigidbody* Collider::AttachedBody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& component : t->Object()->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->Alive() && body->Enabled())
                return body;
    return nullptr;
}

bool Collider::ContainsPoint(glm::vec3 world_point) const {
    return ShapeContainsPoint(ScaledShape(), WorldCenter(), GetTransform().Rotation(), world_point);
}

bool ShapeContainsPoint(const ColliderShape& shape, glm::vec3 center, glm::quat rotation, glm::vec3 world_point) {
    const glm::vec3 local = glm::inverse(rotation) * (world_point - center);
    switch (shape.type) {
        case ColliderShapeType::Box:
            return std::abs(local.x) <= shape.halfExtents.x && std::abs(local.y) <= shape.halfExtents.y &&
                   std::abs(local.z) <= shape.halfExtents.z;
        case ColliderShapeType::Sphere:
            return glm::dot(local, local) <= shape.radius * shape.radius;
        case ColliderShapeType::Capsule: {
            // Distance to the segment between the two cap centres.
            const float reach = shape.halfHeight - shape.radius;
            glm::vec3 nearest(0.0f);
            // The clamp needs reach to be at least 0, which ShapeAtScale ensures by keeping
            // halfHeight no smaller than radius. With halfHeight 1 and radius 0.5, a point 0.9 up
            // the axis is 0.4 from the nearest cap centre, so inside.
            nearest[shape.direction] = std::clamp(local[shape.direction], -reach, reach);
            const glm::vec3 off = local - nearest;
            return glm::dot(off, off) <= shape.radius * shape.radius;
        }
    }
    return false;
}

// ---------------------------------------------------------------- shapes

ColliderShape BoxCollider::ShapeAtScale(glm::vec3 lossy_scale) const {
    ColliderShape shape;
    shape.type = ColliderShapeType::Box;
    // The abs keeps a mirrored object's extents positive: size 2 at scale -1.5 gives 1.5.
    shape.halfExtents = glm::abs(size * lossy_scale) * 0.5f;
    return shape;
}

ColliderShape SphereCollider::ShapeAtScale(glm::vec3 lossy_scale) const {
    const glm::vec3 s = glm::abs(lossy_scale);
    ColliderShape shape;
    shape.type = ColliderShapeType::Sphere;
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

ColliderShape CapsuleCollider::ShapeAtScale(glm::vec3 lossy_scale) const {
    const glm::vec3 s = glm::abs(lossy_scale);
    // The direction is used as a vector index from here on, so a value outside 0 to 2 is brought
    // into range.
    const int axis = std::clamp(direction, 0, 2);
    ColliderShape shape;
    shape.type = ColliderShapeType::Capsule;
    shape.direction = axis;
    // The two axes across the pill: for direction 1 they are z and x, so a scale of (2, 1, 3)
    // multiplies the radius by 3.
    shape.radius = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // A capsule shorter than its two caps is a ball.
    shape.halfHeight = std::max(std::abs(height) * s[axis] * 0.5f, shape.radius);
    return shape;
}

}  // namespace engine
