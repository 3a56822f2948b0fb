/*
 * Keeps a list of placed pickups and searches it for the nearest one whose slot the wearer has
 * empty. Awake fills the list from the spawner and then from its Placed signal; each query prunes
 * it before measuring. A pickup dropped by a query comes back only if it is added again, for
 * instance by a new placement.
 */
#include "game/wardrobe/cloth_trigger.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/wardrobe/cloth_manager.hpp"

void ClothTrigger::Awake() {
    // Existing is used so that waking a trigger does not create a spawner. The hierarchy test
    // skips consumed copies, whose IsActive flag is still set.
    if (const ClothManager* spawner = ClothManager::Existing())
        for (const engine::Ref<Cloth>& copy : spawner->Clothes())
            if (copy && copy->Object()->ActiveInHierarchy()) AddCandidate(copy.Get());
    ClothManager::Placed.Listen(*this, [this](Cloth& placed) { AddCandidate(&placed); });
}

void ClothTrigger::AddCandidate(Cloth* cloth) {
    if (!cloth) return;
    const bool listed = std::any_of(_cloths.begin(), _cloths.end(), [cloth](const engine::Ref<Cloth>& c) { return c.Get() == cloth; });
    if (!listed) _cloths.emplace_back(cloth);
}

bool ClothTrigger::Wanted(const Cloth& cloth) const {
    const PlayerClothManager* wearer = _playerClothManager.Get();
    return !wearer || !wearer->HasCloth(cloth.BodyPart);
}

glm::vec3 ClothTrigger::GetClosestClothPosition() {
    std::erase_if(_cloths, [](const engine::Ref<Cloth>& c) { return !c || !c->Object()->ActiveInHierarchy(); });
    // Runs after the pass above, since Wanted is handed a dereferenced item and dead references
    // must be gone by then.
    std::erase_if(_cloths, [this](const engine::Ref<Cloth>& c) { return !Wanted(*c); });
    const glm::vec3 here = GetTransform().Position();
    const Cloth* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Cloth>& candidate : _cloths) {
        const float distance = glm::distance(here, candidate->GetTransform().Position());
        if (distance < nearestDistance) {  // strictly nearer: of two as near the earlier stays
            nearest = candidate.Get();
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->GetTransform().Position() : glm::vec3(0.0f);
}
