// PoolSettings: one template entry of a spawner: the template, whether the
// entry may make new copies, and the shared pool once resolved.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"

namespace Halvane::Scripts::Spawner {

class PoolSettings {
public:
    engine::Ref<engine::SceneObject> EntityToPool;  // the template this entry spawns (scene data)
    int InitialSize = 1;         // authored only: the shared pool is sized by PoolHelper.InitialObjectCount
    bool PoolCanExpand = true;   // whether new copies may be made when the pool has no free one

    // The resolved shared pool; null before Init, without a template, or once the registry is gone.
    std::shared_ptr<Pooling::ObjectPool> Pool() const { return _pool.lock(); }
    // Resolves the shared pool for EntityToPool through the registry, once.
    void Init();
    // A copy from the pool (world origin, identity rotation, active), or null when
    // the pool has no free copy and may not expand, or the entry has no template.
    engine::SceneObject* GetFromPool();

    template <class B> static void Reflect(B& t) {
        t.Field("EntityToPool", &PoolSettings::EntityToPool);
        t.Field("InitialSize", &PoolSettings::InitialSize, PoolCopies);
        t.Field("PoolCanExpand", &PoolSettings::PoolCanExpand);
    }

private:
    static std::string PoolCopies(int copies) { return Pooling::ObjectPool::CheckCopies(copies); }

    std::weak_ptr<Pooling::ObjectPool> _pool;
};

}  // namespace Halvane::Scripts::Spawner
