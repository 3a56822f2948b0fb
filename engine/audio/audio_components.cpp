/*
 * Enters AudioSource in the shared component registry under the name scene files use.
 */
#include "engine/audio/audio_components.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/data/component_registry.hpp"

namespace engine {

void RegisterAudioComponents() { ComponentRegistry::Shared().Register<AudioSource>("AudioSource"); }

}  // namespace engine
