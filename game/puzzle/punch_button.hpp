// PunchButton: a pressure plate that works a puncher. It rises when activated;
// the first game cube that rolls onto it presses it down and fires the puncher.
// It fires once per activation.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/contact_listener.hpp"
#include "engine/tween/tween.hpp"
#include "game/puzzle/puncher.hpp"

namespace engine {
class Collider;
}

class PunchButton : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<Puncher> _puncher;

    // The world Y heights of the plate (world units) and the time to reach them (seconds).
    static constexpr float kRaisedY = 1.1f;
    static constexpr float kPressedY = 0.91f;
    static constexpr float kMoveTime = 0.2f;
    // Only objects on this layer press the plate.
    static constexpr const char* kPressLayer = "GameCube";

    // Arms the plate: switches its collider on and raises it to kRaisedY.
    void OnEnable() override;
    // A "GameCube" collider presses an armed plate; anything else is ignored.
    void OnTriggerEnter(engine::Collider& other) override;

    // True from activation until the plate is pressed.
    bool Armed() const { return _armed; }

    template <class B> static void Reflect(B& t) { t.Field("_puncher", &PunchButton::_puncher); }

private:
    void Press();
    void MoveToY(float y);

    bool _armed = false;
    engine::Tween _moveTween;
};
