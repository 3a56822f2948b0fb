#include "game/runner/pickup_stock.hpp"

#include "game/framework/poolable_object.hpp"
#include "game/wardrobe/cloth_manager.hpp"

void PickupStock::Update() {
    if (!_layPending) return;
    _layPending = false;
    LayNow();
}

void PickupStock::LayNow() {
    ClothManager* spawner = ClothManager::Instance();
    if (!spawner) return;
    // A pickup left lying keeps its spark: back to the pool first, or a copy laid again would show two.
    for (const engine::Ref<Cloth>& copy : spawner->Clothes()) {
        engine::SceneObject* spark = copy ? copy->SparkParticle.Get() : nullptr;
        if (!spark) continue;
        if (auto* poolable = spark->GetComponent<Halvane::Scripts::Pooling::PoolableObject>()) poolable->Destroy();
        copy->SparkParticle.Reset();
    }
    spawner->FreeAll();
    if (StageSwitcher* stages = Stages.Get()) stages->ResetClothes();
}
