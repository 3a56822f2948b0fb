#include "game/game_setup.hpp"

#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/engine_components.hpp"

namespace game {

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
}

void SetUpWorld(engine::World& world) { (void)world; }

}  // namespace game
