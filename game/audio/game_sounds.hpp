// The game's sounds in the clip library: every name of the sound library
// (the sound manager's effects, the sound bank, "Music") resolves to its
// synthesised clip, made the first time a scene file or the code asks for it.
#pragma once

namespace game {
// Hands the clip library a maker for every sound library name (calling it again is harmless).
void RegisterGameSounds();
}  // namespace game
