// ClothTrigger: answers where the nearest still-wanted pickup is, for the quest
// pointer: a pickup still in play whose body part the wearer does not wear yet.
// Its candidates are the pickups the cloth spawner places (those already placed
// when the trigger wakes, and each one placed after); a query drops for good the
// ones that are no longer wanted.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include "engine/physics/contact_listener.hpp"
#include "game/wardrobe/cloth.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"

namespace engine {
class Collider;
}

class ClothTrigger : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<PlayerClothManager> _playerClothManager;  // whose worn slots rule candidates out

    // Drops the candidates out of play or of a worn body part, then gives the world
    // position of the nearest one left (the earlier one of two as near), or (0, 0, 0).
    glm::vec3 GetClosestClothPosition();
    // Forgets every candidate.
    void Clear() { _cloths.clear(); }
    // Adds a candidate once; a pickup already listed is not listed twice.
    void AddCandidate(Cloth* cloth);
    const std::vector<engine::Ref<Cloth>>& Candidates() const { return _cloths; }

    // Takes the pickups placed so far and listens for the ones placed after.
    void Awake() override;
    // Touching a pickup is the wearer's business, not the trigger's.
    void OnTriggerEnter(engine::Collider&) override {}
    void OnTriggerExit(engine::Collider&) override {}

    template <class B> static void Reflect(B& t) {
        t.Field("_playerClothManager", &ClothTrigger::_playerClothManager);
        t.Rule([](const ClothTrigger& c) {
            return c._playerClothManager ? engine::RuleBroken{}
                                         : engine::RuleBroken{"_playerClothManager", "needs the wearer whose worn items it skips"};
        });
        t.Operation("Clear", &ClothTrigger::Clear);
    }

private:
    bool Wanted(const Cloth& cloth) const;

    std::vector<engine::Ref<Cloth>> _cloths;
};
