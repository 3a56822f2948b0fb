#include "game/audio/switch.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {
// Slider units per second: a full slide from one end to the other takes a tenth of a second.
constexpr float kSlideSpeed = 10.0f;
}  // namespace

void Switch::Awake() {
    if (engine::Slider* slider = _slider.Get()) slider->interactable = false;
}

void Switch::Start() {
    // Through a handle: the button may outlive this switch.
    if (engine::Button* button = _button.Get())
        button->AddListener([self = engine::Ref<Switch>(this)] {
            if (Switch* target = self.Get()) target->OnTap();
        });
}

void Switch::OnDisable() {
    if (_slide != 0) Arrive();
}

void Switch::SetSwitch(bool on) {
    isOn = on;
    if (_slide != 0) {
        Arrive();
        return;
    }
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(Target());
    ShowPicture();
}

void Switch::OnTap() {
    isOn = !isOn;
    if (engine::Button* button = _button.Get()) button->SetEnabled(false);
    if (_slide != 0) StopRoutine(_slide);
    _slide = StartRoutine(Slide());
    if (_slide == 0) Arrive();  // a hidden switch runs no routine: it lands at once
}

engine::Routine Switch::Slide() {
    const float target = Target();
    const float direction = isOn ? 1.0f : -1.0f;
    while (engine::Slider* slider = _slider.Get()) {
        const float before = slider->Value();
        if (before == target) break;
        const float step = kSlideSpeed * GetWorld().Time().smoothDeltaTime;
        slider->SetValue(before + direction * step);
        // A track whose range stops short of the target would hold the button forever.
        if (step > 0.0f && slider->Value() == before) break;
        co_await engine::NextFrame{};
    }
    // The handle changes picture on arrival, not while it moves.
    ShowPicture();
    co_await engine::EndOfFrame{};
    _slide = 0;
    if (engine::Button* button = _button.Get()) button->SetEnabled(true);
}

void Switch::Arrive() {
    if (_slide != 0) StopRoutine(_slide);
    _slide = 0;
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(Target());
    ShowPicture();
    if (engine::Button* button = _button.Get()) button->SetEnabled(true);
}

void Switch::ShowPicture() {
    if (engine::Image* handle = switchHandle.Get()) handle->SetSprite(isOn ? switchOn : switchOff);
    engine::Log::Trace("switch " + Object()->Name() + (isOn ? " on" : " off"));
}
