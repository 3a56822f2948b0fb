// ScrollRect: a scroll view. The content rectangle (usually larger than the
// viewport) moves under the viewport as the player drags, along the axes that
// are on; it always stays clamped, so the viewport never shows past the
// content's edges. There is no inertia: the content stops when the finger does.
//
// normalizedPosition is the scroll position per axis: x 0 shows the content's
// left edge, 1 its right edge; y 0 shows the bottom, 1 the top. On an axis
// where the content is no larger than the viewport, the content sits against
// the viewport's left (x) or top (y) edge. The content's anchored position
// stays the truth: code may move the content directly, and the scroll view
// clamps it and reads the normalized position back from it each frame.
// Writing the field normalizedPosition (or calling SetNormalizedPosition)
// scrolls there.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class ScrollRect : public PointerHandler {
public:
    Ref<RectTransform> content;    // what scrolls; a child of the viewport
    Ref<RectTransform> viewport;   // the visible window; empty: the scroll view's own rectangle
    bool horizontal = true;        // drags move the content sideways
    bool vertical = true;          // drags move the content up and down
    glm::vec2 normalizedPosition{0.0f, 1.0f};  // 0..1 per axis; starts at the top-left
    UiEvent<glm::vec2> onValueChanged;  // called with the normalized position when a drag or a call scrolls

    // The scroll position read from the content now.
    glm::vec2 NormalizedPosition();
    // Scrolls to a position, each axis clamped to 0..1.
    void SetNormalizedPosition(glm::vec2 position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // Brings the content back inside its limits and refreshes normalizedPosition.
    void UpdateScroll();

    // The viewport's rectangle (its own one when no viewport is set).
    RectTransform* ViewRect() const;
    // The content's rectangle in the viewport's local space.
    UiRect ContentBoundsInView();

    bool HandlesDrag() const override { return true; }
    void OnUiPointerDown(const PointerEvent& event) override;
    void OnUiDrag(const PointerEvent& event) override;
    void Start() override;
    void LateUpdate() override;
    // Runs before the canvases lay out for drawing.
    int ExecutionOrder() const override { return 9000; }

    template <class B> static void Reflect(B& t) {
        t.Field("content", &ScrollRect::content);
        t.Field("viewport", &ScrollRect::viewport);
        t.Field("horizontal", &ScrollRect::horizontal);
        t.Field("vertical", &ScrollRect::vertical);
        t.Field("normalizedPosition", &ScrollRect::normalizedPosition);
    }

private:
    // Moves the content by an offset given in the viewport's local units.
    void MoveContent(glm::vec2 offsetInView);
    // The offset (viewport units) that brings the content within its limits.
    glm::vec2 ClampOffset(const UiRect& contentBounds, const UiRect& view) const;
    glm::vec2 ReadNormalized(const UiRect& contentBounds, const UiRect& view) const;
    void ScrollTo(glm::vec2 position, bool notify);

    glm::vec2 _applied{0.0f, 1.0f};  // normalizedPosition as last written by the scroll view
    glm::vec2 _lastPointerLocal{0.0f};
};

}  // namespace engine
