/*
 * Ties colour values to their names in both directions, through a switch for code and a registry
 * for files; the two lists must stay in step.
 */
#include "game/puzzle/in_game_colors.hpp"

#include <string>

#include "engine/data/component_registry.hpp"

std::string ColorName(InGameColors color) {
    switch (color) {
        case InGameColors::Null: return "Null";
        case InGameColors::Blue: return "Blue";
        case InGameColors::Green: return "Green";
        case InGameColors::Yellow: return "Yellow";
        case InGameColors::Red: return "Red";
    }
    // Reached only by a number cast to the enum, so 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(color));
}

void RegisterInGameColors() {
    engine::EnumRegistry::Shared().Register<InGameColors>(
        "InGameColors", {{"Null", 0}, {"Blue", 1}, {"Green", 2}, {"Yellow", 3}, {"Red", 4}});
}
