#include "engine/ui/button.hpp"

namespace engine {

void Button::Click() {
    // Copies: a binding or listener may destroy this button or change its lists.
    const std::vector<Binding> bindings = onClick;
    const UiEvent<> listeners = _listeners;
    for (const Binding& binding : bindings) binding.Invoke();
    listeners.Invoke();
}

void Button::OnUiPointerDown(const PointerEvent&) { _pressed = true; }

void Button::OnUiPointerUp(const PointerEvent&, bool releasedOverThis) {
    const bool wasPressed = _pressed;
    _pressed = false;
    if (wasPressed && releasedOverThis && AcceptsPointer()) Click();
}

}  // namespace engine
