// Registers the stages' component types so scene files can name them.
#pragma once

namespace game {
// Registers StageData, StageList, StageChoice, StageSwitcher, StageUnlockCheck and StageStudio (harmless to call twice).
void RegisterStagesComponents();
}  // namespace game
