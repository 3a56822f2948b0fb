// SoundLibrary: every sound Bobbin plays, synthesised from a recipe.
// There are no sound files: a name goes in, a finished clip comes out. The
// names are the sound manager's own effects ("Coin", "Win", "Tap", "Cut", ...) and the
// whole sound bank catalogue ("SFX_Win_3", "SFX_Voice_ByeBye", ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game::SoundLibrary {

// The name of the background music clip MakeMusic returns.
inline constexpr std::string_view kMusicName = "Music";

// Synthesises the named effect (0.05 to 1.5 s, peak at most 1.0); nullptr for an unknown name.
// The same name always gives the same samples.
std::shared_ptr<const engine::AudioClip> MakeSound(std::string_view name);
// The named effect, or the music for kMusicName, as a clip synthesised the first time its
// samples are needed (the same samples MakeSound and MakeMusic give); nullptr for an unknown
// name. The music's length is known before it is made.
std::shared_ptr<const engine::AudioClip> Clip(std::string_view name);
// Every name MakeSound knows: the sound manager's effects first, then the sound bank in its order.
const std::vector<std::string>& SoundNames();
// True for the effects that are made to loop seamlessly (e.g. "SFX_Loop_Lightsaber").
bool IsLoop(std::string_view name);
// Synthesises the background music: a gentle loop of about ten seconds whose end runs into its start.
std::shared_ptr<const engine::AudioClip> MakeMusic();

}  // namespace game::SoundLibrary
