#include "game/puzzle/punch_button.hpp"

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"

void PunchButton::OnEnable() {
    _armed = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    MoveToY(kRaisedY);
}

void PunchButton::OnTriggerEnter(engine::Collider& other) {
    if (!_armed) return;
    const int layer = engine::Layers::NameToLayer(kPressLayer);
    if (layer < 0 || other.Object()->Layer() != layer) return;
    Press();
}

void PunchButton::Press() {
    // Two cubes can land in the same physics step; the flag keeps it to one press.
    _armed = false;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    MoveToY(kPressedY);
    // The plate still goes down without a puncher, so the player sees the press;
    // the level designer hears about the missing link.
    if (Puncher* puncher = _puncher.Get()) puncher->PunchToTarget();
    else engine::Log::Warning("PunchButton was pressed but has no puncher to work", Object());
}

void PunchButton::MoveToY(float y) {
    // A press during the rise takes over from the rise rather than fighting it.
    _moveTween.Kill();
    _moveTween = engine::Tweens::MoveY(GetTransform(), y, kMoveTime);
}
