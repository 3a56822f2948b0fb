/*
 * Decides whether a control can take the pointer now, and finds its rectangle.
 */
#include "engine/ui/pointer_handler.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

bool PointerHandler::AcceptsPointer() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(*Object());
}

RectTransform* PointerHandler::GetRectTransform() const {
    Transform& transform = GetTransform();
    // The cast relies on the flag that RectTransform's constructor sets.
    return transform.IsRectangle() ? static_cast<RectTransform*>(&transform) : nullptr;
}

}  // namespace engine
