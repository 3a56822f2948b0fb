// StageUnlockCheck: on the stage-select screen. Each time the screen shows, a
// stage that the player has reached since the screen last showed plays its
// cell's unlock (through the game manager's UnlockStage). Which stages have
// played it is kept in the preferences, one key per stage ("StageUnlocked_"
// and the stage's Id), so an unlock plays once, across restarts too. Stages
// open from the start (MinLevel 1 or less) and the stage being played are only
// noted, not celebrated.
#pragma once

#include <string>

#include "engine/core/component.hpp"

class StageUnlockCheck : public engine::Component {
public:
    static constexpr const char* PpkStageUnlocked = "StageUnlocked_";

    // After the cells have set themselves up in the same activation.
    int ExecutionOrder() const override { return 100; }
    void OnEnable() override;

    template <class B> static void Reflect(B&) {}
};
