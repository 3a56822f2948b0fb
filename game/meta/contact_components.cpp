/*
 * Ties the string "ContactForm" to the class in the registry that the game's other components
 * share.
 */
#include "game/meta/contact_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/meta/contact_form.hpp"

namespace game {

void RegisterContactComponents() { engine::ComponentRegistry::Shared().Register<ContactForm>("ContactForm"); }

}  // namespace game
