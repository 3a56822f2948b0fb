/*
 * Turns a collider's scaled shape into a new Bullet shape that the caller owns, keeping sizes
 * within what Bullet can work with.
 */
#include "engine/physics/bullet_bridge.hpp"

#include <algorithm>

namespace engine {

namespace {

// Bullet rounds box edges by the margin; a small one keeps triggers and rays true to the box.
constexpr float kBoxMargin = 0.01f;

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape) {
    switch (shape.type) {
        case ColliderShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
            const float smallest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            // The margin shrinks with thin boxes: a smallest half extent of 0.02 gives 0.005, not
            // 0.01.
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case ColliderShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, kSmallestRadius));
        case ColliderShapeType::Capsule: {
            const float radius = std::max(shape.radius, kSmallestRadius);
            // Bullet's capsule height runs between the cap centres: halfHeight 1 with radius 0.5
            // gives 1, and a ball-like pill gives 0.
            const float straight = std::max(0.0f, 2.0f * (shape.halfHeight - shape.radius));
            if (shape.direction == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (shape.direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return nullptr;
}

}  // namespace engine
