// PickupStock: which of the runner's items the stage lays out as pickups, and
// the laying out. Each item opens at a level of the puzzle; Lay hands the cloth
// spawner every item whose level the player has reached (the spawner makes one
// pickup copy of each, once), takes the last run's pickups out of play and has
// the stage place one at each of its markers. An item without a gate here is
// never laid out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/stages/stage_switcher.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"

struct ItemGate {
    std::string Id;
    int Level = 1;  // the puzzle level from which the item can be picked up

    template <class B> static void Reflect(B& t) {
        t.Field("Id", &ItemGate::Id);
        t.Field("Level", &ItemGate::Level);
    }
};

class PickupStock : public engine::Component {
public:
    engine::Ref<PlayerClothManager> Wearer;  // whose own items the pickups are copies of
    engine::Ref<StageSwitcher> Stages;        // the stage played: its markers take the pickups
    std::vector<ItemGate> Gates;

    // A new run's pickups: the open items stocked, the old pickups away, the markers filled.
    // Done in this frame's update, when the wearer has its items whatever woke first.
    void Lay() { _layPending = true; }
    void Update() override;
    // The Ids open at a level, in the order of the gates.
    std::vector<std::string> OpenAt(int level) const;

    template <class B> static void Reflect(B& t) {
        t.Field("Wearer", &PickupStock::Wearer);
        t.Field("Stages", &PickupStock::Stages);
        t.Field("Gates", &PickupStock::Gates);
        t.Rule([](const PickupStock& stock) { return stock.CheckGates(); });
        t.Operation("Lay", &PickupStock::Lay);
    }

private:
    engine::RuleBroken CheckGates() const;
    void LayNow();

    bool _layPending = false;
};
