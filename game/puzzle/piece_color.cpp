/*
 * Maps a piece's colour to a display colour and writes it over the object and its children: first
 * the matching material slots, then the start colour of the particle effects. The colour is read
 * afresh on each Apply, from a Scissor if the object has one, otherwise from a Rope, and with
 * neither it stays Null and paints grey.
 */
#include "game/puzzle/piece_color.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"

engine::Color PieceColor::Of(InGameColors color) {
    // Display values (sRGB, as written to the screen): #2f9bff, #1fd58a, #ffd21f, #ff4040, #999999.
    switch (color) {
        // Each channel is the hex byte over 255: 0x2f is 47, and 47 / 255 gives 0.184.
        case InGameColors::Blue: return {0.184f, 0.608f, 1.0f};
        case InGameColors::Green: return {0.122f, 0.835f, 0.541f};
        case InGameColors::Yellow: return {1.0f, 0.824f, 0.122f};
        case InGameColors::Red: return {1.0f, 0.251f, 0.251f};
        case InGameColors::Null: break;
    }
    return {0.6f, 0.6f, 0.6f};
}

void PieceColor::Apply() {
    InGameColors color = InGameColors::Null;
    if (auto* scissor = GetComponent<Scissor>()) color = scissor->color;
    else if (auto* rope = GetComponent<Rope>()) color = rope->color;
    std::vector<engine::MeshRenderer*> renderers;
    Object()->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* renderer : renderers)
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
            auto shared = renderer->GetSharedMaterial(slot);
            // Both names count, so a slot that already holds its own instance is still found when
            // Apply runs again.
            if (shared && (shared->name == "Piece" || shared->name == "Piece (Instance)"))
                renderer->GetMaterial(slot)->color = Of(color);
        }
    // A rope's cut sparks fly in its colour.
    std::vector<engine::ParticleEffect*> effects;
    Object()->GetComponentsInChildren<engine::ParticleEffect>(effects, true);
    for (engine::ParticleEffect* effect : effects) effect->startColor = {Of(color)};
}
