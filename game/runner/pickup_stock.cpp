#include "game/runner/pickup_stock.hpp"

#include "engine/core/log.hpp"
#include "game/data/data_manager.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/wardrobe/cloth_manager.hpp"

std::vector<std::string> PickupStock::OpenAt(int level) const {
    std::vector<std::string> open;
    for (const ItemGate& gate : Gates)
        if (gate.Level <= level) open.push_back(gate.Id);
    return open;
}

void PickupStock::Update() {
    if (!_layPending) return;
    _layPending = false;
    LayNow();
}

void PickupStock::LayNow() {
    PlayerClothManager* wearer = Wearer.Get();
    ClothManager* spawner = ClothManager::Instance();
    const auto* data = Halvane::Scripts::Managers::DataManager::Instance();
    if (!wearer || !spawner || !data) return;
    for (const std::string& id : OpenAt(data->Level)) {
        Cloth* found = nullptr;
        for (const engine::Ref<Cloth>& item : wearer->AllClothes())
            if (item && item->Id == id) found = item.Get();
        if (found) spawner->AddCloth(found);
        else engine::Log::Warning("PickupStock: the wearer has no item \"" + id + "\"", Object());
    }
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

engine::RuleBroken PickupStock::CheckGates() const {
    for (std::size_t i = 0; i < Gates.size(); ++i) {
        const std::string field = "Gates[" + std::to_string(i) + "]";
        if (Gates[i].Id.empty()) return {field + ".Id", "names no item"};
        if (Gates[i].Level < 1) return {field + ".Level", "must be 1 or more"};
    }
    return {};
}
