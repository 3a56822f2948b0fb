// The audio subsystem's component types, so scene files can name them.
#pragma once

namespace game {
// Registers SoundManager and Switch, and the game's sounds in the clip
// library so scene files can name their clips (harmless when called again).
void RegisterGameAudioComponents();
}  // namespace game
