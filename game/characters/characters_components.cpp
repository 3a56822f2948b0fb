/*
 * Binds each character component type to a fixed text name in the shared registry, in one pass and
 * with no state of its own.
 */
#include "game/characters/characters_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/characters/character.hpp"
#include "game/characters/character_controller.hpp"
#include "game/characters/dynamic_joystick.hpp"
#include "game/characters/humanoid_controller.hpp"
#include "game/characters/input_manager.hpp"
#include "game/characters/pickable_object.hpp"

namespace game {

void RegisterCharacterComponents() {
    using namespace Halvane::Scripts;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    // The text is independent of the C++ class name, so a class can be renamed freely, but
    // changing a string breaks scene files that use it.
    registry.Register<Managers::InputManager>("InputManager");
    registry.Register<Characters::CharacterController>("CharacterController");
    registry.Register<Characters::HumanoidController>("HumanoidController");
    registry.Register<Characters::Character>("Character");
    // Registered here and not in RegisterDataComponents, because this manager is a template that
    // needs the character type.
    registry.Register<Managers::CharacterManager>("CharacterManager");
    registry.Register<DynamicJoystick>("DynamicJoystick");
    registry.Register<PickableObjects::PickableObject>("PickableObject");
}

}  // namespace game
