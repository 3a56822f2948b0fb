// PoolHelper: the one registry of named object pools, kept across reloads of
// the main scene. A template and its copies ("Coin", "Coin(Clone)") share the
// pool keyed by the template's name, unless a PoolableObject names its pool.
//
// Pools live as long as the registry. Keep a pool you store as a
// std::weak_ptr, so that a give-back arriving after the registry is gone does nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/persistent_singleton.hpp"

class PoolHelper : public Halvane::Scripts::Managers::PersistentSingleton<PoolHelper> {
public:
    using ObjectPool = Halvane::Scripts::Pooling::ObjectPool;

    int InitialObjectCount = 1;  // copies made when a pool is created (scene data)

private:
    std::vector<std::pair<std::string, std::shared_ptr<ObjectPool>>> _pools;  // by key, in creation order; never removed

public:
    std::vector<engine::Ref<engine::SceneObject>> StartingObjects;  // templates pooled at start-up (scene data)

    // After the singleton step, creates the pools of StartingObjects, in list order
    // (not on a copy that the singleton step has just condemned).
    void Awake() override;

    // The pool for the key derived from the object and `poolName`, created on
    // first use with the object as its template; null only for a null object.
    std::shared_ptr<ObjectPool> GetPool(engine::SceneObject* entity, std::string_view poolName = {});
    // Gives back every handed-out copy of every pool, in the order the pools were created.
    void FreePools();

    // The pool key: `poolName`, else the object's PoolableObject.PoolName, else its
    // name; then without "(Clone)", spaces and "(1)" ("Big Coin(Clone)" is "BigCoin").
    static std::string PoolKey(const engine::SceneObject& entity, std::string_view poolName = {});
    // Number of pools.
    int PoolCount() const { return static_cast<int>(_pools.size()); }

    template <class B> static void Reflect(B& t) {
        t.Field("InitialObjectCount", &PoolHelper::InitialObjectCount, ObjectPool::CheckCopies);
        t.Field("StartingObjects", &PoolHelper::StartingObjects);
    }
};
