// Opacity tweens for the interface: an image's or label's alpha, and a group's.
// Both are bound to the element's object and die quietly with it.
#pragma once

#include "engine/tween/tween.hpp"

namespace engine {

class Graphic;
class CanvasGroup;

// Tweens the graphic's own alpha (0..1) to `alpha` over `seconds` scaled seconds.
Tween FadeTo(Graphic& graphic, float alpha, float seconds);
// Tweens the group's alpha (0..1) to `alpha` over `seconds` scaled seconds.
Tween FadeTo(CanvasGroup& group, float alpha, float seconds);

}  // namespace engine
