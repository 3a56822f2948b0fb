// RectMask: clips its children to its own rectangle, for drawing and for the
// pointer: a list item scrolled out of a scroll view's viewport is neither
// drawn nor pressed. Put it on the viewport of a ScrollRect.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class RectMask : public Component {
public:
    // True when an enabled RectMask strictly above the object leaves the screen point (pixels) outside.
    static bool ClipsAt(const SceneObject& object, glm::vec2 screenPoint);

    // The screen area (pixels) the enabled RectMasks strictly above the object leave visible, for the
    // renderer's scissor; false when no mask is above it.
    static bool ClipRectAt(const SceneObject& object, UiRect& clip);

    template <class B> static void Reflect(B&) {}
};

}  // namespace engine
