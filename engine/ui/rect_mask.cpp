/*
 * Walks up an object's ancestors to combine the enabled masks above it, as a yes or no for one
 * point or as one rectangle for drawing. Both walks start at the parent, so a mask does not clip
 * its own object.
 */
#include "engine/ui/rect_mask.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

bool RectMask::ClipsAt(const SceneObject& object, glm::vec2 screenPoint) {
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        RectMask* mask = t->Object()->GetComponent<RectMask>();
        if (!mask || !mask->Enabled()) continue;
        if (t->IsRectangle() && !static_cast<RectTransform*>(t)->Contains(screenPoint)) return true;
    }
    return false;
}

bool RectMask::ClipRectAt(const SceneObject& object, UiRect& clip) {
    bool clipped = false;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        RectMask* mask = t->Object()->GetComponent<RectMask>();
        if (!mask || !mask->Enabled() || !t->IsRectangle()) continue;
        const UiRect area = static_cast<RectTransform*>(t)->ScreenRect();
        if (!clipped) {
            lo = area.min;
            hi = area.Max();
        } else {
            lo = glm::max(lo, area.min);
            hi = glm::min(hi, area.Max());
        }
        clipped = true;
    }
    // Masks that do not overlap give an empty area: lo.x 100 and hi.x 80 make a width of 0, not
    // -20. Without a mask, clip is left untouched.
    if (clipped) clip = {lo, glm::max(hi - lo, glm::vec2(0.0f))};
    return clipped;
}

}  // namespace engine
