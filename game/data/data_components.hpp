// The player data subsystem's component types.
#pragma once

namespace Halvane::Scripts::Managers {
// Registers DataManager, CameraManager, DailyRewardManager and, once the playable
// character exists, CharacterManager (harmless when called again).
void RegisterDataComponents();
}  // namespace Halvane::Scripts::Managers
