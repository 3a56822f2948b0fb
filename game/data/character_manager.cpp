/*
 * Reads and writes the selected character's name in the shared preferences, independent of the
 * character type.
 */
#include "game/data/character_manager.hpp"

#include "engine/platform/preferences.hpp"

namespace Halvane::Scripts::Managers {

std::string CharacterSelection::StoredName(std::string_view fallback) {
    return engine::Preferences::Shared().GetString(PpkCharacter, fallback);
}

void CharacterSelection::StoreName(std::string_view name) {
    engine::Preferences& preferences = engine::Preferences::Shared();
    preferences.SetString(PpkCharacter, name);
    // SetString alone isn't relied on to reach the disk.
    preferences.Save();
}

}  // namespace Halvane::Scripts::Managers
