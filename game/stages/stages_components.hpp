// Registers the stages' component types so scene files can name them.
#pragma once

namespace game {
// Registers StageData, StageList, StageChoice, StageSwitcher and StageUnlockCheck (harmless to call twice).
void RegisterStagesComponents();
}  // namespace game
