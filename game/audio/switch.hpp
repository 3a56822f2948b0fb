// Switch: the on/off control of the settings panel. A button lies over a
// slider whose handle sits at 1 for on and 0 for off, with a handle picture
// for each state. A tap flips the switch and slides the handle across (about
// a tenth of a second); the button takes no further tap until the handle has
// arrived and shows its new picture. The setting itself is toggled by the
// same tap through the button's bindings in the scene data.
//
// The slider is only the track that shows the state: the switch makes it take
// no press, so a press anywhere on the switch reaches its button (a track that
// took it would jump to the finger and the setting would never change).
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"

class Switch : public engine::Component {
public:
    // Leaves the presses to the button: the track takes none.
    void Awake() override;
    // Registers the tap handler on the button, next to the scene's own bindings.
    void Start() override;
    // A switch hidden mid-slide lands at once, so it is never left untappable.
    void OnDisable() override;

    // Shows the switch on or off at once, without sliding: slider at 1 or 0, the matching picture.
    // A slide under way ends there and the button takes taps again.
    void SetSwitch(bool on);
    // The state shown (or being slid to).
    bool IsOn() const { return isOn; }
    // True from a tap until the handle has arrived and the frame has ended.
    bool Sliding() const { return _slide != 0; }

    template <class B> static void Reflect(B& t) {
        t.Field("switchHandle", &Switch::switchHandle);
        t.Field("switchOn", &Switch::switchOn);
        t.Field("switchOff", &Switch::switchOff);
        t.Field("isOn", &Switch::isOn);
        t.Field("_isOn", &Switch::isOn);  // the name older scene data stores it under
        t.Field("_button", &Switch::_button);
        t.Field("_slider", &Switch::_slider);
        t.Operation("SetSwitch", &Switch::SetSwitch);
    }

private:
    // A click of the button: flip, lock the button, slide.
    void OnTap();
    // Moves the handle 10 x the smoothed frame time per frame towards its end, then shows its picture.
    engine::Routine Slide();
    // The slide's end: the picture on the handle and the button unlocked.
    void Arrive();
    void ShowPicture();
    float Target() const { return isOn ? 1.0f : 0.0f; }

    engine::Ref<engine::Image> switchHandle;  // the handle's picture
    std::string switchOn;                     // handle sprite for on
    std::string switchOff;                    // handle sprite for off
    bool isOn = false;                        // the current state
    engine::Ref<engine::Button> _button;      // the tap area
    engine::Ref<engine::Slider> _slider;      // the track, 0 (off) to 1 (on)

    engine::RoutineId _slide = 0;  // the slide under way, 0 when idle
};
