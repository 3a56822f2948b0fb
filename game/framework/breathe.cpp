/*
 * Records the object's scale in Awake and runs a looping scale tween from it between OnEnable and
 * OnDisable.
 */
#include "game/framework/breathe.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

void Breathe::Awake() { _ownScale = GetTransform().LocalScale(); }

void Breathe::OnEnable() {
    _breath.Kill();
    GetTransform().SetLocalScale(_ownScale);
    _breath = engine::Tweens::Scale(GetTransform(), _ownScale * Scale, Seconds)
                  .SetEase(engine::Ease::InOutSine)
                  .SetLoops(-1, engine::LoopType::Yoyo);
}

void Breathe::OnDisable() {
    _breath.Kill();
    // The tween may be killed mid-breath, leaving an in-between size.
    GetTransform().SetLocalScale(_ownScale);
}
