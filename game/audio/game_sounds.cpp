#include "game/audio/game_sounds.hpp"

#include <string_view>

#include "engine/audio/audio_clips.hpp"
#include "game/audio/sound_library.hpp"

namespace game {

void RegisterGameSounds() {
    // A scene naming a sound gets its clip at once; the samples are synthesised only when
    // the sound is first needed, so a start-up, or a run that plays nothing, makes none.
    engine::AudioClips::SetMaker([](std::string_view name) { return SoundLibrary::Clip(name); });
}

}  // namespace game
