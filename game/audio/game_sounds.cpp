#include "game/audio/game_sounds.hpp"

#include <string_view>

#include "engine/audio/audio_clips.hpp"
#include "game/audio/sound_library.hpp"

namespace game {

void RegisterGameSounds() {
    // Made on demand rather than all at start-up: most of the bank is never played in a session.
    engine::AudioClips::SetMaker([](std::string_view name) -> engine::AudioClipPtr {
        if (name == SoundLibrary::kMusicName) return SoundLibrary::MakeMusic();
        return SoundLibrary::MakeSound(name);
    });
}

}  // namespace game
