// PieceColor: paints a scissor's or rope's coloured parts (the renderers that
// use the "Piece" material) in the colour of the piece, and the sparks of its
// particle effects (a rope's cut burst) in that colour too. The palette is bright
// on the dark boards (every colour has a WCAG contrast of at least 3:1 against
// every board), its colours lie far apart in hue (the red is a true red, well
// clear of the yellow), and their lightness differs too, so colour-blind
// players can tell them apart.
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
