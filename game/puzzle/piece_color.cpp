#include "game/puzzle/piece_color.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"

engine::Color PieceColor::Of(InGameColors color) {
    // The Okabe-Ito colours: distinct for the common kinds of colour blindness.
    switch (color) {
        case InGameColors::Blue: return {0.0f, 0.447f, 0.698f};
        case InGameColors::Green: return {0.0f, 0.620f, 0.451f};
        case InGameColors::Yellow: return {0.941f, 0.894f, 0.259f};
        case InGameColors::Red: return {0.835f, 0.369f, 0.0f};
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
            if (shared && (shared->name == "Piece" || shared->name == "Piece (Instance)"))
                renderer->GetMaterial(slot)->color = Of(color);
        }
}
