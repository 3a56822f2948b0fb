/*
 * Keeps a steady angle apart from the shown one and turns the transform by the change in the
 * latter, so skipped bands never slow the spin.
 */
#include "game/puzzle/rotate.hpp"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace {

float Wrapped(float degrees) {
    const float turn = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -30 becomes 330.
    return turn < 0.0f ? turn + 360.0f : turn;
}

}  // namespace

void Rotate::Start() { _speed = rotateSpeed; }

float Rotate::ShownRoll(float angle, float speed) {
    angle = Wrapped(angle);
    for (const float edgeOn : {90.0f, 270.0f}) {
        // With kMostRoll at 69.5, the first band is 69.5 to 110.5; spinning forward, 80 shows as
        // 110.5.
        const float from = edgeOn - (90.0f - kMostRoll), to = edgeOn + (90.0f - kMostRoll);
        if (angle > from && angle < to) return speed >= 0.0f ? to : from;
    }
    return angle;
}

void Rotate::Update() {
    if (_speed == 0.0f) return;
    _angle = Wrapped(_angle + _speed * GetWorld().Time().smoothDeltaTime);
    const float shown = ShownRoll(_angle, _speed);
    // From 350 to 10 the difference is -340, corrected to 20.
    float turn = shown - _shown;  // the short way round
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    _shown = shown;
    if (turn != 0.0f) GetTransform().Rotate(glm::vec3(0.0f, 0.0f, turn), engine::Space::Self);
}
