/*
 * Fills two shared registries in one call, first the body-part enum's value names and then each
 * component type under a string equal to its class name.
 */
#include "game/wardrobe/wardrobe_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/wardrobe/body_part.hpp"
#include "game/wardrobe/cloth.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/cloth_position.hpp"
#include "game/wardrobe/cloth_trigger.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"

namespace game {

void RegisterWardrobeComponents() {
    // The numbers are spelled out by hand, so they must keep matching BodyPart's own values, Hat
    // as 0 through Special as 6.
    engine::EnumRegistry::Shared().Register<BodyPart>(
        "BodyPart", {{"Hat", 0}, {"Face", 1}, {"Body", 2}, {"Cape", 3}, {"Legs", 4}, {"Feet", 5}, {"Special", 6}});
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<Cloth>("Cloth");
    registry.Register<ClothPosition>("ClothPosition");
    registry.Register<PlayerClothManager>("PlayerClothManager");
    registry.Register<ClothManager>("ClothManager");
    registry.Register<ClothTrigger>("ClothTrigger");
}

}  // namespace game
