// Puncher: a fist on a spring. Worked by a pressure button, it strikes to the
// left along its local X axis, stretching its spring, and springs back.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class SceneObject;
}

class Puncher : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _spring;  // optional: stretched to X scale 1 at the end of a stroke
    float _speed = 0.0f;                       // seconds per stroke, and again for the return
    float _maxLeftPoint = 0.0f;                // the stroke ends at local X -_maxLeftPoint (world units)

    // Saves the spring's local X scale and the rest local X position.
    void Awake() override;
    // Switches on the collider on this object, if it has one.
    void OnEnable() override;

    // One stroke to local X -_maxLeftPoint over _speed s, then back to the rest X over _speed s.
    // A stroke asked for while one is running takes over from wherever the fist is.
    void PunchToTarget();

    // True from the start of a stroke until the fist is back at rest.
    bool Punching() const { return _moveTween.IsActive(); }

    // The rest values saved on creation.
    float StartPosX() const { return _startPosX; }
    float SpringStartScaleX() const { return _springStartScaleX; }

    template <class B> static void Reflect(B& t) {
        t.Field("_spring", &Puncher::_spring);
        t.Field("_speed", &Puncher::_speed);
        t.Field("_maxLeftPoint", &Puncher::_maxLeftPoint);
        t.Operation("PunchToTarget", &Puncher::PunchToTarget);
    }

private:
    void PunchBack();
    void StopTweens();

    float _startPosX = 0.0f;
    float _springStartScaleX = 1.0f;
    engine::Tween _moveTween;
    engine::Tween _springTween;
};
