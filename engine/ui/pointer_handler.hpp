// PointerHandler: the base of the controls that take a press (Button, Slider,
// ScrollRect, InputField). The event system hands a press to the nearest
// handler at or above the graphic that was hit, skipping handlers that do not
// accept the pointer now; the handler that took the press then gets every move
// until the release.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class RectTransform;

struct PointerEvent {
    glm::vec2 position{0.0f};       // pointer now, pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};  // where the press began, pixels
    glm::vec2 delta{0.0f};          // movement since the last event, pixels
    bool dragging = false;          // the pointer has moved past the drag threshold
};

class PointerHandler : public Component {
public:
    bool interactable = true;  // takes the pointer (also needs an interactable canvas group above)

    // Active, enabled, interactable, and no canvas group above forbids it.
    virtual bool AcceptsPointer() const;
    // Whether a drag is this handler's business (a slider, a scroll view); a press on a handler that
    // is not one is handed to the nearest dragging handler above once the pointer starts dragging.
    virtual bool HandlesDrag() const { return false; }

    // The press began on this handler.
    virtual void OnUiPointerDown(const PointerEvent&) {}
    // The pointer moved while this handler holds the press.
    virtual void OnUiDrag(const PointerEvent&) {}
    // The press is about to end: a handler that changed its own shape under the finger (a button
    // shrunk while held) puts it back now, so the release is judged against the control as laid out.
    virtual void OnUiPointerLift() {}
    // The press ended; releasedOverThis when the release point would have pressed this handler too.
    virtual void OnUiPointerUp(const PointerEvent&, bool /*releasedOverThis*/) {}
    // The press was handed to another handler (a drag began over a button inside a scroll view).
    virtual void OnUiPointerCancel() {}

    // The handler's rectangle, or null when its object has a plain transform.
    RectTransform* GetRectTransform() const;
};

}  // namespace engine
