// What the engine's vectors, rotations and collider shapes are in Bullet's
// terms. Internal to the physics world.
#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

inline btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet has no use for a ball or pill thinner than this (world units).
constexpr float kSmallestRadius = 1e-4f;

// Bullet's shape for a collider's scaled shape, around its centre.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

}  // namespace engine
