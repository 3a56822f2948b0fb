// StageSwitcher: the runner scene holds every stage's area; this shows the
// area of the stage being played (the one chosen on the stage-select screen,
// found by its Id) and hides the others. With no stage chosen, or none of that
// Id here, the first area plays. The shown area becomes the level manager's
// CurrentStage. The start control reaches the shown area's countdown through
// it, since a binding names one fixed object:
//   {"type": "StageSwitcher", "_stages": ["Stages/Meadow", "Stages/Dunes", "Stages/Frost"]}
//   {"target": "Stages", "component": "StageSwitcher", "operation": "ActivateCountdown"}
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/stages/stage_data.hpp"

class StageSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<StageData>> _stages;  // every stage area of the scene

    // Before the stages' own creation (the areas not played are never created) and before
    // the game manager enters its first screen, which names the shown stage.
    int ExecutionOrder() const override { return -2500; }
    void Awake() override;

    // The shown area's countdown (StageData.ActivateCountdown).
    void ActivateCountdown();
    // Places the shown area's pickups (StageData.ResetClothes).
    void ResetClothes();
    StageData* Shown() const { return _shown.Get(); }

    template <class B> static void Reflect(B& t) {
        t.Field("_stages", &StageSwitcher::_stages);
        t.Operation("ActivateCountdown", &StageSwitcher::ActivateCountdown);
        t.Operation("ResetClothes", &StageSwitcher::ResetClothes);
    }

private:
    StageData* Pick() const;

    engine::Ref<StageData> _shown;
};
