/*
 * Sets up one endless tween that reverses direction on every pass.
 */
#include "game/puzzle/auto_looper.hpp"

#include "engine/tween/tweens.hpp"

void AutoLooper::Start() {
    engine::Tweens::LocalMoveX(GetTransform(), ToMoveX, Duration).SetEase(Ease).SetLoops(-1, engine::LoopType::Yoyo);
}
