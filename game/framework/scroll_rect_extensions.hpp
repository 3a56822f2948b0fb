// ScrollRectExtensions: measuring and moving a scroll view's content from code,
// for lists that bring a chosen entry into sight (the wardrobe's item rows).
// Stateless; a bounds value is the axis-aligned box of a rectangle's four
// corners in another transform's local space.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace Halvane::Scripts::Helpers {

class ScrollRectExtensions {
public:
    // The box of `source`'s corners in `target`'s local space; an empty box at the origin
    // when there is no source.
    static engine::Bounds TransformBoundsTo(engine::RectTransform* source, const engine::Transform& target);
    // A distance along an axis (0 x, 1 y, 2 z) of the view, in the scroll view's normalised
    // units: the distance over the length of content the view hides. 0 when the content
    // hides nothing on that axis (it cannot scroll there) or the axis is none of the three.
    static float NormalizeScrollDistance(engine::ScrollRect& scrollRect, int axis, float distance);
    // Scrolls sideways so that `target` sits as near the middle of the view as the content allows.
    static void ScrollToCenter(engine::ScrollRect& scrollRect, engine::RectTransform* target);
    // The content position that brings `child` into view, after laying the interface out now;
    // the caller assigns it to the content's anchored position.
    static glm::vec2 GetSnapToPositionToBringChildIntoView(engine::ScrollRect& scrollRect,
                                                           const engine::RectTransform& child);

private:
    static inline std::array<glm::vec3, 4> corners{};  // scratch for TransformBoundsTo
};

}  // namespace Halvane::Scripts::Helpers
