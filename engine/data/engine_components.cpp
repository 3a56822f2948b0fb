#include "engine/data/engine_components.hpp"

#include "engine/data/component_registry.hpp"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Shared();
    (void)registry;
}

}  // namespace engine
