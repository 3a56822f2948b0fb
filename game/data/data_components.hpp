// The player data subsystem's component types.
#pragma once

namespace Halvane::Scripts::Managers {
// Registers DataManager, CameraManager and DailyRewardManager (harmless when called again).
void RegisterDataComponents();
}  // namespace Halvane::Scripts::Managers
