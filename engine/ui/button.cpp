#include "engine/ui/button.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

void Button::Click() {
    // Copies: a binding or listener may destroy this button or change its lists.
    const std::vector<Binding> bindings = onClick;
    const UiEvent<> listeners = _listeners;
    for (const Binding& binding : bindings) binding.Invoke();
    listeners.Invoke();
}

void Button::OnUiPointerDown(const PointerEvent&) {
    _pressed = true;
    PressIn();
}

void Button::OnUiPointerLift() {
    if (!_pressed || pressScale == 1.0f) return;
    _scaleTween.Kill();
    _heldScale = GetTransform().LocalScale();
    _lifted = true;
    GetTransform().SetLocalScale(_restScale);
}

void Button::OnUiPointerUp(const PointerEvent&, bool releasedOverThis) {
    if (!_pressed) return;
    _pressed = false;
    // The spring starts where the finger left it, after the hit test saw the button at rest.
    if (_lifted) GetTransform().SetLocalScale(_heldScale);
    _lifted = false;
    SpringBack();
    if (!releasedOverThis || !AcceptsPointer()) return;
    Click();
    // Destroys are deferred, so this button is still whole after its bindings ran.
    Clicked.Raise(GetWorld(), *this);
}

void Button::OnUiPointerCancel() {
    if (!_pressed) return;
    _pressed = false;
    SpringBack();
}

void Button::OnDisable() {
    if (!_pressed) return;
    _pressed = false;
    _scaleTween.Kill();
    GetTransform().SetLocalScale(_restScale);
}

void Button::PressIn() {
    // A press during the spring back keeps the size at rest it was springing to.
    if (!_scaleTween.IsActive()) _restScale = GetTransform().LocalScale();
    _scaleTween.Kill();
    if (pressScale == 1.0f) return;
    _scaleTween = Tweens::Scale(GetTransform(), _restScale * pressScale, kPressInSeconds).SetEase(Ease::OutQuad);
}

void Button::SpringBack() {
    if (pressScale == 1.0f) return;
    _scaleTween.Kill();
    _scaleTween = Tweens::Scale(GetTransform(), _restScale, kSpringBackSeconds).SetEase(Ease::OutBack);
}

}  // namespace engine
