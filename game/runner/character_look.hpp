// CharacterLook: dresses the runner as the character selected in the
// character list: its name, and its colour on the body parts listed here. Next
// moves the selection on to the following character the player has (the last
// wraps to the first; one with a price is bought in the wardrobe first) and
// dresses the runner again; the choice is stored at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/runner/runner.hpp"

class CharacterLook : public engine::Component {
public:
    engine::Ref<Runner> Wearer;                       // takes the selected character's name and colour
    std::vector<engine::Ref<engine::MeshRenderer>> Painted;  // the parts in the character's colour (keeping their alpha)

    void Start() override { Apply(); }
    // Dresses the runner as the selected character (nothing without a character list).
    void Apply();
    // Selects the next character of the list and dresses the runner as it.
    void Next();
    // The name shown for the selected character (empty without a character list).
    std::string CurrentName() const;

    template <class B> static void Reflect(B& t) {
        t.Field("Wearer", &CharacterLook::Wearer);
        t.Field("Painted", &CharacterLook::Painted);
        t.Operation("Apply", &CharacterLook::Apply);
        t.Operation("Next", &CharacterLook::Next);
    }
};
