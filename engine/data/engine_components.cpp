/*
 * Adds the engine's own component type to the shared registry, under the name scene files use.
 */
#include "engine/data/engine_components.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/data/component_registry.hpp"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Shared();
    registry.Register<DebugLog>("DebugLog");
}

}  // namespace engine
