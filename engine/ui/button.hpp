// Button: a control that fires its click when a press that began on it is
// released over it. The scene's bindings (onClick) run first, in order, then
// the listeners code added.
//
// A button that is not interactable, or whose component is disabled, never
// clicks, but its graphic still takes the press: a visible button that is
// greyed out must not let the tap fall through to the game behind it. Hide
// the button, or turn off its graphic's raycastTarget, to let taps through.
//
// A button answers the finger: a press shrinks it to pressScale of its size
// (kPressInSeconds), and the release springs it back with a little overshoot
// (kSpringBackSeconds), whether or not the release clicks. A press that ends
// in a click raises Clicked after the click's bindings and listeners, for the
// game's click sound; a press dragged off the button springs back silently.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world_signal.hpp"
#include "engine/data/binding.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Button : public PointerHandler {
public:
    static constexpr float kPressInSeconds = 0.08f;     // scaled seconds to shrink under the finger
    static constexpr float kSpringBackSeconds = 0.25f;  // scaled seconds to grow back after the release

    // A press on a button of this world ended in a click (after the click's own bindings and listeners).
    static inline WorldSignal<Button&> Clicked;

    std::vector<Binding> onClick;  // operations named in the scene data, called on each click
    float pressScale = 0.9f;       // the button's size while held, a fraction of its size at rest (1: no tween)

    // Adds a code listener, called after the bindings on each click.
    void AddListener(std::function<void()> listener) { _listeners.AddListener(std::move(listener)); }
    // Removes every code listener (the scene's bindings stay).
    void RemoveAllListeners() { _listeners.RemoveAllListeners(); }
    int ListenerCount() const { return _listeners.ListenerCount(); }

    // Fires the click now, as a completed press would: bindings, then listeners.
    void Click();
    // True while a press that began on this button is held.
    bool IsPressed() const { return _pressed; }

    void OnUiPointerDown(const PointerEvent& event) override;
    // Back to the size at rest for the release's hit test (a finger lifted near the edge of a
    // shrunk button is still on it); the spring back starts from the held size all the same.
    void OnUiPointerLift() override;
    void OnUiPointerUp(const PointerEvent& event, bool releasedOverThis) override;
    void OnUiPointerCancel() override;
    // A button switched off under the finger is put back to its size at once; one already
    // springing back goes on (a switch locks its button as the release starts the spring).
    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
        t.Field("pressScale", &Button::pressScale);
    }

private:
    // Shrinks towards pressScale of the size at rest, taken now unless a tween of ours still runs.
    void PressIn();
    // Grows back to the size at rest, overshooting a little.
    void SpringBack();

    UiEvent<> _listeners;
    bool _pressed = false;
    Tween _scaleTween;             // the press or spring tween under way, if any
    glm::vec3 _restScale{1.0f};    // local scale before the press began
    glm::vec3 _heldScale{1.0f};    // local scale when the finger lifted
    bool _lifted = false;          // the release's hit test is under way at the size at rest
};

}  // namespace engine
