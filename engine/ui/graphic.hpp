// Graphic: the base of everything the interface draws (images and text
// labels): a colour, and whether the pointer can hit it. A press lands on the
// topmost graphic under the pointer that is a raycast target, whatever its
// opacity: an invisible image still takes presses (the usual full-screen tap
// catcher), so a backdrop that should let taps reach the game turns
// raycastTarget off.
#pragma once

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();  // tint; its alpha is the graphic's own opacity
    bool raycastTarget = true;     // the pointer can hit it

    // Sets the opacity (0..1), keeping the colour.
    void SetAlpha(float alpha) { color.a = alpha; }
    // The colour with the alpha of every canvas group above multiplied in: what is drawn.
    Color EffectiveColor() const;
    // color.a times the alpha of every canvas group above.
    float EffectiveAlpha() const;

    // The graphic's rectangle, or null when its object has a plain transform.
    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above this graphic, or null.
    Canvas* GetCanvas() const;

    // Whether a press at this screen point (pixels) hits the graphic: active, enabled, a raycast
    // target, not under a group that lets raycasts through, inside its rectangle and inside every
    // RectMask above it.
    bool HitAt(glm::vec2 screenPoint) const;
};

}  // namespace engine
