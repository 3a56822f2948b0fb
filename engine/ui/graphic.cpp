/*
 * Works out how a drawable element looks and whether a point hits it, combining its own fields
 * with the groups, masks and rectangle reached through its object.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A colour alpha of 0.8 under two groups at 0.5 gives 0.2.
float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaAt(*Object()); }

Color Graphic::EffectiveColor() const { return color.WithAlpha(EffectiveAlpha()); }

RectTransform* Graphic::GetRectTransform() const {
    Transform& transform = GetTransform();
    // The cast is unchecked, so IsRectangle must guard it; callers have to handle null.
    return transform.IsRectangle() ? static_cast<RectTransform*>(&transform) : nullptr;
}

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::HitAt(glm::vec2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    RectTransform* rect = GetRectTransform();
    if (!rect || !rect->Contains(screenPoint)) return false;
    if (!CanvasGroup::BlocksRaycastsAt(*Object())) return false;
    return !RectMask::ClipsAt(*Object(), screenPoint);
}

}  // namespace engine
