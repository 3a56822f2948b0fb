/*
 * Adds the engine's own component types to the shared registry: two directly, under the names
 * scene files use, and the physics, render, user-interface and audio types through their modules'
 * own functions.
 */
#include "engine/app/engine_components.hpp"

#include "engine/app/scene_opener.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/render_components.hpp"
#include "engine/ui/ui_components.hpp"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Shared().Register<DebugLog>("DebugLog");
    ComponentRegistry::Shared().Register<SceneOpener>("SceneOpener");
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
}

}  // namespace engine
