// Button: a control that fires its click when a press that began on it is
// released over it. The scene's bindings (onClick) run first, in order, then
// the listeners code added.
//
// A button that is not interactable, or whose component is disabled, never
// clicks, but its graphic still takes the press: a visible button that is
// greyed out must not let the tap fall through to the game behind it. Hide
// the button, or turn off its graphic's raycastTarget, to let taps through.
#pragma once

#include <functional>
#include <vector>

#include "engine/data/binding.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Button : public PointerHandler {
public:
    std::vector<Binding> onClick;  // operations named in the scene data, called on each click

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
    void OnUiPointerUp(const PointerEvent& event, bool releasedOverThis) override;
    void OnUiPointerCancel() override { _pressed = false; }
    void OnDisable() override { _pressed = false; }

    template <class B> static void Reflect(B& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
    }

private:
    UiEvent<> _listeners;
    bool _pressed = false;
};

}  // namespace engine
