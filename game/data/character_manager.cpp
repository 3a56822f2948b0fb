/*
 * Keeps the selection and the purchases in the shared preferences; StoreOwned relies on Owned to
 * keep a name from being listed twice.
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
    preferences.Save();
}

bool CharacterSelection::Owned(std::string_view name, int price) {
    if (price <= 0) return true;
    // Commas around both list and name make only whole names match: in ",Anna,Bo," a search for
    // ",Ann," finds nothing.
    const std::string owned = "," + engine::Preferences::Shared().GetString(PpkOwned, "") + ",";
    return owned.find("," + std::string(name) + ",") != std::string::npos;
}

void CharacterSelection::StoreOwned(std::string_view name) {
    // Any price above 0 gets past the shortcut for free characters, so the list itself is
    // searched.
    if (Owned(name, 1)) return;
    engine::Preferences& preferences = engine::Preferences::Shared();
    std::string owned = preferences.GetString(PpkOwned, "");
    owned += (owned.empty() ? "" : ",") + std::string(name);
    preferences.SetString(PpkOwned, owned);
    preferences.Save();
}

}  // namespace Halvane::Scripts::Managers
