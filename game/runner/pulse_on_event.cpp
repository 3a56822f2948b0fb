/*
 * Restarts a single stored scale tween on each matching event.
 */
#include "game/runner/pulse_on_event.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

void PulseOnEvent::Awake() { _ownScale = GetTransform().LocalScale(); }

void PulseOnEvent::OnGameEvent(Halvane::Scripts::Managers::Helpers::GameEvent event) {
    if (event.EventName != EventName) return;
    _pulse.Kill();
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(_ownScale);
    // Two yoyo loops go up and back: a size of 2 swells to 2.6 and returns.
    _pulse = engine::Tweens::Scale(transform, _ownScale * Scale, Seconds).SetLoops(2, engine::LoopType::Yoyo);
}
