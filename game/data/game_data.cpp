/*
 * Defines record equality member by member, so new fields join automatically.
 */
#include "game/data/game_data.hpp"

namespace Halvane::Scripts::Managers {

bool GameData::operator==(const GameData& other) const = default;

}  // namespace Halvane::Scripts::Managers
