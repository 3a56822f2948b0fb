/*
 * Moves at the current speed first and accelerates afterwards: Speed 20 along (-1, 0, 0) for 0.5
 * seconds gives -1 on x.
 */
#include "game/framework/auto_mover.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Halvane::Scripts::Helpers {

void AutoMover::Update() { Move(engine::Time::deltaTime()); }

void AutoMover::Move(float elapsed) {
    _movement = Direction * (Speed / 10.0f) * elapsed;
    GetTransform().Translate(_movement, ToEngineSpace(MovementSpace));
    Speed += Acceleration * elapsed;
}

}  // namespace Halvane::Scripts::Helpers
