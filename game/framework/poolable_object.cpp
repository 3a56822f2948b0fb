/*
 * Ties the object's time in play to its activation: enabling counts it, measures it and starts the
 * timer, disabling cancels the timer, and when it runs out the object goes to the pool that Start
 * looked up.
 */
#include "game/framework/poolable_object.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/framework/pool_helper.hpp"

namespace Halvane::Scripts::Pooling {

void PoolableObject::Start() {
    if (PoolHelper* registry = PoolHelper::Instance()) _objectPool = registry->GetPool(Object(), PoolName);
}

void PoolableObject::OnEnable() {
    ++_activations;
    // The collider wins when both exist; with neither, the size of an earlier activation stays.
    if (const auto* collider = GetComponent<engine::Collider>()) _size = collider->Bounds().Size();
    else if (const auto* renderer = GetComponent<engine::MeshRenderer>()) _size = renderer->Bounds().Size();
    if (LifeTime > 0.0f) Invoke([this] { Destroy(); }, LifeTime);
}

void PoolableObject::OnDisable() { CancelInvokes(); }

void PoolableObject::Destroy() {
    if (std::shared_ptr<ObjectPool> pool = _objectPool.lock()) pool->Free(Object());
}

}  // namespace Halvane::Scripts::Pooling
