#include "game/audio/audio_components.hpp"

#include "engine/audio/audio_components.hpp"
#include "engine/data/component_registry.hpp"
#include "game/audio/game_sounds.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/switch.hpp"

namespace game {

void RegisterGameAudioComponents() {
    // A scene naming a clip is read only after this, so the names must resolve by then.
    RegisterGameSounds();
    engine::RegisterAudioComponents();
    engine::EnumRegistry::Shared().Register<PlayingState>(
        "PlayingState", {{"Playing", 0}, {"Paused", 1}, {"Stopped", 2}});
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<SoundManager>("SoundManager");
    registry.Register<Switch>("Switch");
}

}  // namespace game
