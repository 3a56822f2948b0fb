// Colliders: the shapes physics sees on a scene object. A collider is switched
// on and off with the component's enabled flag; on an active object it takes
// part in overlaps, contacts and ray casts once a PhysicsWorld is added to the
// world. A trigger only reports overlaps; a solid collider also blocks bodies.
//
// Sizes are local and scale with the object's lossy scale: a box's size per
// axis, a sphere's radius by the largest axis, a capsule's radius by the larger
// of the two axes across it and its height by its own axis. A scene file gives
// sizes and radii above 0 (a capsule's height may be 0) and is refused otherwise.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShapeType { Box, Sphere, Capsule };

// A collider's shape with the object's scale applied, in world units, around its centre.
struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Box;
    glm::vec3 halfExtents{0.0f};  // box: half the size along each local axis
    float radius = 0.0f;          // sphere and capsule
    float halfHeight = 0.0f;      // capsule: half the full length, caps included (never below radius)
    int direction = 1;            // capsule: its axis, 0/1/2 = local x/y/z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Whether a world point lies inside or on a shape placed at a world centre and rotation.
bool ShapeContainsPoint(const ColliderShape& shape, glm::vec3 center, glm::quat rotation, glm::vec3 world_point);

// The abstract base of the three shapes.
class Collider : public Component {
public:
    bool isTrigger = false;    // reports overlaps only; never pushes or blocks
    glm::vec3 center{0.0f};    // local position of the shape's middle (scales with the object)

    ~Collider() override;

    // The world-space axis-aligned box around the shape, from the current transform.
    engine::Bounds Bounds() const;
    // The nearest enabled Rigidbody on this object or an ancestor; null for a static collider.
    Rigidbody* AttachedBody() const;
    // World position of the shape's middle.
    glm::vec3 WorldCenter() const;
    // The shape at the transform's current lossy scale (world units).
    ColliderShape ScaledShape() const;
    // The shape at a given lossy scale (world units).
    virtual ColliderShape ShapeAtScale(glm::vec3 lossy_scale) const = 0;
    // Whether a world point lies inside or on the shape.
    bool ContainsPoint(glm::vec3 world_point) const;

    template <class B> static void Reflect(B& t) {
        t.Field("isTrigger", &Collider::isTrigger);
        t.Field("center", &Collider::center);
    }

protected:
    // A radius of nothing catches nothing, and a negative one is a slip: scene files give more.
    static const char* AboveZero(float v) { return v > 0.0f ? "" : "must be above 0 (local units)"; }

    // Joining and leaving the physics world follows the component's activation.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;
    friend class ColliderSync;
    PhysicsWorld* _physics = nullptr;  // the physics world that holds its proxy, registered or parked
    std::size_t _proxy = 0;            // slot in that world's list of registered or of parked proxies
    bool _parked = false;              // switched off: its proxy waits, out of play, for it to come back
};

// A box of `size` (local units) around the centre.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ColliderShape ShapeAtScale(glm::vec3 lossy_scale) const override;

    template <class B> static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("size", &BoxCollider::size, [](glm::vec3 v) {
            return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f ? "" : "must be above 0 on every axis (local units)";
        });
    }
};

// A ball of `radius` (local units) around the centre.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape ShapeAtScale(glm::vec3 lossy_scale) const override;

    template <class B> static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("radius", &SphereCollider::radius, AboveZero);
    }
};

// A pill: `height` is its full length along `direction` (0/1/2 = local x/y/z), caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape ShapeAtScale(glm::vec3 lossy_scale) const override;

    template <class B> static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("radius", &CapsuleCollider::radius, AboveZero);
        // A height up to twice the radius, 0 included, makes the capsule a ball.
        t.Field("height", &CapsuleCollider::height,
                [](float v) { return v >= 0.0f ? "" : "must not be below 0 (local units)"; });
        t.Field("direction", &CapsuleCollider::direction,
                [](int v) { return v >= 0 && v <= 2 ? "" : "must be 0, 1 or 2 (local x, y or z)"; });
    }
};

}  // namespace engine
