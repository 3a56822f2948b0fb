/*
 * Hands out copies of one template from the shared registry's pool, found on first use and held
 * weakly.
 */
#include "game/framework/pool_settings.hpp"

#include "game/framework/pool_helper.hpp"

namespace Halvane::Scripts::Spawner {

void PoolSettings::Init() {
    engine::SceneObject* entity = EntityToPool.Get();
    if (!entity || !_pool.expired()) return;
    if (PoolHelper* registry = PoolHelper::Instance()) _pool = registry->GetPool(entity);
}

engine::SceneObject* PoolSettings::GetFromPool() {
    if (_pool.expired()) Init();
    std::shared_ptr<Pooling::ObjectPool> pool = _pool.lock();
    if (!pool) return nullptr;  // an entry without a template spawns nothing
    // With PoolCanExpand off, a pool with no free copy yields null instead of growing.
    if (!pool->HasFreeInstance() && !PoolCanExpand) return nullptr;
    return pool->Get();
}

}  // namespace Halvane::Scripts::Spawner
