// StageChoice: the player's choice of a stage on the stage-select screen. It
// sits on a cell beside its StageList; the cell's select button calls Choose,
// which makes the cell's stage the one played and marks the cell (the other
// cells show as selectable again). Opening the stage is the next binding of the
// same button, a SceneOpener:
//   "onClick": [{"target": "Canvas/Stages/Meadow", "component": "StageChoice", "operation": "Choose"},
//               {"target": "Canvas/Stages/Meadow", "component": "SceneOpener", "operation": "Open"}]
// A stage the player has not reached yet is not chosen.
#pragma once

#include "engine/core/component.hpp"

class StageChoice : public engine::Component {
public:
    void Choose();

    template <class B> static void Reflect(B& t) { t.Operation("Choose", &StageChoice::Choose); }
};
