#include "game/runner/character_look.hpp"

#include "engine/render/material.hpp"

using Halvane::Scripts::Characters::Character;
using Halvane::Scripts::Managers::CharacterManager;
namespace Managers = Halvane::Scripts::Managers;

namespace {
// Null when there is no manager or no current character; callers must check.
const Character* Selected() {
    const CharacterManager* manager = CharacterManager::Instance();
    return manager ? manager->CurrentCharacter() : nullptr;
}
}  // namespace

void CharacterLook::Apply() {
    const Character* selected = Selected();
    // With nothing selected, the wearer and the painted parts keep their present look.
    if (!selected) return;
    if (Runner* wearer = Wearer.Get()) {
        wearer->CharacterName = selected->CharacterName;
        wearer->CharColor = selected->CharColor;
    }
    for (const engine::Ref<engine::MeshRenderer>& part : Painted) {
        engine::MeshRenderer* renderer = part.Get();
        if (!renderer) continue;
        // The character's hue; a see-through part (the trail) stays as see-through as it was.
        engine::Color& color = renderer->GetMaterial(0)->color;
        color = engine::Color{selected->CharColor.r, selected->CharColor.g, selected->CharColor.b, color.a};
    }
}

void CharacterLook::Next() {
    CharacterManager* manager = CharacterManager::Instance();
    if (!manager || manager->Characters.empty()) return;
    const std::vector<engine::Ref<Character>>& list = manager->Characters;
    const Character* current = manager->CurrentCharacter();
    std::size_t at = list.size() - 1;  // an unknown stored name starts the list over
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == current && current) at = i;
    // The next one the player has: a runner with a price is bought in the wardrobe first.
    for (std::size_t step = 1; step <= list.size(); ++step) {
        const Character* chosen = list[(at + step) % list.size()].Get();
        if (!chosen || !Managers::CharacterSelection::Owned(chosen->CharacterName, chosen->Price)) continue;
        manager->SetCurrentCharacterName(chosen->CharacterName);
        break;
    }
    Apply();
}

std::string CharacterLook::CurrentName() const {
    const Character* selected = Selected();
    return selected ? selected->CharacterName : std::string();
}
