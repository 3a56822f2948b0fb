/*
 * Keeps one stored value and derives the rest from it: pointer positions become a fraction of the
 * slider's width, the fraction becomes a value, and the clamped value sets the anchors of the fill
 * and handle. Listeners hear of a change only through SetValue, after the visuals have moved.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can step past a fractional limit, so it is clamped again to whole numbers: in
    // 0.5..2.5, 2.5 rounds to 3 and comes back to 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

float Slider::Value() const { return Clamped(value); }

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a reversed range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(minValue + (maxValue - minValue) * fraction); }

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
        fill->ForceUpdate();
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = handle->anchorMax.x = t;
        handle->ForceUpdate();
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    RectTransform* rect = GetRectTransform();
    glm::vec2 local;
    if (!rect || !rect->ScreenPointToLocalPoint(screenPoint, local)) return;
    const UiRect area = rect->LocalRect();
    if (area.size.x <= 0.0f) return;
    SetNormalizedValue(std::clamp((local.x - area.min.x) / area.size.x, 0.0f, 1.0f));
}

void Slider::OnUiPointerDown(const PointerEvent& event) { SetFromPointer(event.position); }
void Slider::OnUiDrag(const PointerEvent& event) { SetFromPointer(event.position); }

void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace engine
