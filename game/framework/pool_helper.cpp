#include "game/framework/pool_helper.hpp"

#include "game/framework/poolable_object.hpp"

namespace {

void RemoveAll(std::string& text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

void PoolHelper::Awake() {
    PersistentSingleton<PoolHelper>::Awake();
    // A doomed copy (the reloaded scene's own registry) would only fill the scene with unused copies.
    if (_instance.Get() != this) return;
    const std::vector<engine::Ref<engine::SceneObject>> starting = StartingObjects;
    for (const auto& entity : starting)
        if (engine::SceneObject* object = entity.Get()) GetPool(object);
}

std::string PoolHelper::PoolKey(const engine::SceneObject& entity, std::string_view poolName) {
    std::string key(poolName);
    if (key.empty()) {
        const auto* poolable = entity.GetComponent<Halvane::Scripts::Pooling::PoolableObject>();
        key = poolable && !poolable->PoolName.empty() ? poolable->PoolName : entity.Name();
    }
    RemoveAll(key, "(Clone)");
    RemoveAll(key, " ");
    RemoveAll(key, "(1)");
    return key;
}

std::shared_ptr<PoolHelper::ObjectPool> PoolHelper::GetPool(engine::SceneObject* entity, std::string_view poolName) {
    if (!entity) return nullptr;
    const std::string key = PoolKey(*entity, poolName);
    for (auto& [name, pool] : _pools) {
        if (name != key) continue;
        if (!pool->Template()) pool->AdoptTemplate(entity);
        return pool;
    }
    // Stored before its copies exist: a copy's Awake that asks for this key gets this pool.
    auto pool = std::make_shared<ObjectPool>(entity, 0);
    _pools.emplace_back(key, pool);
    pool->AddFreeCopies(InitialObjectCount);
    return pool;
}

void PoolHelper::FreePools() {
    // A copy's OnDisable may ask for a new pool; walk the pools as they were.
    std::vector<std::shared_ptr<ObjectPool>> pools;
    for (const auto& [name, pool] : _pools) pools.push_back(pool);
    for (const auto& pool : pools) pool->FreeAll();
}
