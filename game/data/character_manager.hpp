// CharacterManager: which playable character is selected, kept by the
// character's name in the preferences store under "CURRENT_CHARACTER". Nothing
// is held in memory but the list of characters: every query reads the store
// afresh and every change is written to disk at once, so a choice sticks even
// after a crash. A character with a Price is the player's once bought (with banked
// coins, in the wardrobe); the names bought are kept under "OWNED_CHARACTERS",
// comma-separated. One without a price is the player's from the start.
//
// The playable character type comes with character movement (game/framework),
// so the manager is written for any character component with a
// `std::string CharacterName`: CharacterManagerOf<TCharacter>. The character
// code names CharacterManager as that manager for its own type and registers it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include "game/framework/persistent_singleton.hpp"

namespace Halvane::Scripts::Managers {

// The stored selection, whatever the character type is.
struct CharacterSelection {
    // Preferences key of the selected character's name.
    static constexpr const char* PpkCharacter = "CURRENT_CHARACTER";
    // The stored name, or fallback when none is stored.
    static std::string StoredName(std::string_view fallback);
    // Stores the name and saves the preferences store (a failed write is logged there).
    static void StoreName(std::string_view name);

    // Preferences key of the names bought.
    static constexpr const char* PpkOwned = "OWNED_CHARACTERS";
    // Whether the character of that name and price is the player's.
    static bool Owned(std::string_view name, int price);
    // Keeps the name among those bought and saves the store.
    static void StoreOwned(std::string_view name);
};

template <class TCharacter>
class CharacterManagerOf : public PersistentSingleton<CharacterManagerOf<TCharacter>> {
public:
    static constexpr const char* PpkCharacter = CharacterSelection::PpkCharacter;

    // The selectable characters; the first is the default. Scene data must give at least one.
    std::vector<engine::Ref<TCharacter>> Characters;

    // The stored name, or the first character's name when none is stored (empty without characters).
    std::string CurrentCharacterName() const { return CharacterSelection::StoredName(DefaultName()); }
    // Stores the name and writes the store to disk at once.
    void SetCurrentCharacterName(const std::string& name) { CharacterSelection::StoreName(name); }
    // The first character, in list order, whose name equals the current name exactly; null when none does.
    TCharacter* CurrentCharacter() const {
        for (const engine::Ref<TCharacter>& character : Characters)
            if (character && character->CharacterName == CurrentCharacterName()) return character.Get();
        return nullptr;
    }

    template <class B> static void Reflect(B& t) {
        t.Field("Characters", &CharacterManagerOf::Characters);
        t.Rule([](const CharacterManagerOf& m) {
            return m.Characters.empty() ? engine::RuleBroken{"Characters", "must list at least one character"}
                                        : engine::RuleBroken{};
        });
        t.Operation("SetCurrentCharacterName", &CharacterManagerOf::SetCurrentCharacterName);
    }

private:
    std::string DefaultName() const {
        if (Characters.empty() || !Characters.front()) return {};
        return Characters.front()->CharacterName;
    }
};

}  // namespace Halvane::Scripts::Managers
