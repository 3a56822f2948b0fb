#include "game/puzzle/puncher.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"

void Puncher::Awake() {
    if (_spring) _springStartScaleX = _spring->GetTransform().LocalScale().x;
    _startPosX = GetTransform().LocalPosition().x;
}

void Puncher::OnEnable() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void Puncher::PunchToTarget() {
    // Two strokes on the same axis would fight each frame and the first one's
    // return would cut the second short, so a new stroke replaces a running one.
    StopTweens();
    if (_spring) _springTween = engine::Tweens::ScaleX(_spring->GetTransform(), 1.0f, _speed);
    engine::Ref<Puncher> self(this);
    _moveTween = engine::Tweens::LocalMoveX(GetTransform(), -_maxLeftPoint, _speed).OnComplete([self] {
        if (Puncher* puncher = self.Get()) puncher->PunchBack();
    });
}

void Puncher::PunchBack() {
    StopTweens();
    if (_spring) _springTween = engine::Tweens::ScaleX(_spring->GetTransform(), _springStartScaleX, _speed);
    _moveTween = engine::Tweens::LocalMoveX(GetTransform(), _startPosX, _speed);
}

void Puncher::StopTweens() {
    _springTween.Kill();
    _moveTween.Kill();
}
