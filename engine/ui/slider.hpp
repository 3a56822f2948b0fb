// Slider: a value between minValue and maxValue, set by code or by pressing
// and dragging along the slider's rectangle from left (minValue) to right
// (maxValue). The value is always clamped to the range (and rounded when
// wholeNumbers is on). The fill rectangle stretches from the left to the
// value and the handle's anchors sit at the value, so the look follows.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Slider : public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;      // round the value to whole numbers
    Ref<RectTransform> fillRect;    // optional: its anchorMax.x follows the value
    Ref<RectTransform> handleRect;  // optional: its anchors' x follow the value
    UiEvent<float> onValueChanged;  // called with the new value whenever it changes

    // The value, clamped to the current range.
    float Value() const;
    // Clamps (and rounds) the value, moves the fill and handle, and tells the listeners when it changed.
    void SetValue(float value);
    // The same without telling the listeners.
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    // Sets the value from a fraction of the range (0..1), as SetValue does.
    void SetNormalizedValue(float fraction);

    bool HandlesDrag() const override { return true; }
    void OnUiPointerDown(const PointerEvent& event) override;
    void OnUiDrag(const PointerEvent& event) override;
    void OnEnable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("interactable", &Slider::interactable);
        t.Field("minValue", &Slider::minValue);
        t.Field("maxValue", &Slider::maxValue);
        t.Field("wholeNumbers", &Slider::wholeNumbers);
        t.Field("value", &Slider::value);
        t.Field("fillRect", &Slider::fillRect);
        t.Field("handleRect", &Slider::handleRect);
    }

private:
    float Clamped(float v) const;
    void SetFromPointer(glm::vec2 screenPoint);
    void UpdateVisuals();

    float value = 0.0f;  // as stored; read it through Value()
};

}  // namespace engine
