// PickupStock: the laying out of a run's pickups. The cloth spawner's stock is
// what the wardrobe has opened (the shop of the main scene hands it every open
// item, and it is the one place that says which item opens when); Lay takes
// the last run's pickups out of play and has the stage place one from that
// stock at each of its markers. A stage played without the main scene before
// it has an empty stock: no pickups.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/stages/stage_switcher.hpp"

class PickupStock : public engine::Component {
public:
    engine::Ref<StageSwitcher> Stages;        // the stage played: its markers take the pickups

    // A new run's pickups: the old pickups away, the markers filled from the stock.
    // Done in this frame's update, when the stage has its markers whatever woke first.
    void Lay() { _layPending = true; }
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Stages", &PickupStock::Stages);
        t.Operation("Lay", &PickupStock::Lay);
    }

private:
    void LayNow();

    bool _layPending = false;
};
