// The game's sounds in the clip library: every name of the sound library
// (the sound manager's effects, the sound bank, "Music") resolves to its clip,
// whose samples are synthesised the first time they are needed: a clip that is
// never played is never made.
#pragma once

namespace game {
// Hands the clip library a maker for every sound library name (calling it again is harmless).
void RegisterGameSounds();
}  // namespace game
