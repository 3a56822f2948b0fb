// PieceColor: paints a scissor's or rope's coloured parts (the renderers that
// use the "Piece" material) in the colour of the piece, from a palette that
// colour-blind players can tell apart too.
#pragma once

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "game/puzzle/in_game_colors.hpp"

class PieceColor : public engine::Component {
public:
    // The colour a piece of this colour is drawn in.
    static engine::Color Of(InGameColors color);

    void Start() override { Apply(); }
    // Repaints from the piece's current colour.
    void Apply();

    template <class B> static void Reflect(B&) {}
};
