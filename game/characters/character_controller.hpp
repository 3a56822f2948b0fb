// CharacterController: moves a runner forward on its own after a delay, steers
// it sideways within the road from the input manager's values (smoothed by an
// inertia), tilts it with the steering, pushes crates and falls into gaps.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/contact_listener.hpp"
#include "game/characters/humanoid_controller.hpp"

namespace engine {
class Collider;
}

namespace Halvane::Scripts::Characters {

class CharacterController : public engine::Component, public engine::ContactListener {
public:
    float RoadWidth = 4.0f;  // 2..5
    float RoadHeight = 4.0f;
    float MovementDelay = 1.0f;  // seconds before the run starts
    bool MoveLeftAndRight = true;  // authored; sideways motion always happens
    float MovementInertia = 1.0f;  // seconds
    float LeftRightSpeed = 12.0f;
    bool AutoMoveForward = true;
    float ForwardSpeed = 12.0f;
    bool MoveUpAndDown = true;  // keeps the height within the road
    float UpDownSpeed = 12.0f;  // authored; no vertical steering
    bool RotateByMovement = true;
    engine::Ref<engine::SceneObject> RotationObject;  // what tilts; the character itself when absent
    float RotationSmooth = 5.0f;
    bool SlerpRotation = true;
    float RotationAngleX = 60.0f;
    float RotationAngleY = 0.0f;
    float RotationAngleZ = 120.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Waits out the fall, then hands the game over.
    engine::Routine Die();
    // Back to the start of the road, upright, with the model seated again.
    void ResetPosition();
    // Holds the character where it stands and sets it going after MovementDelay, as at
    // its first run: every run from the start gets the same moment to get ready.
    void WaitToStart();

    bool ShouldMove() const { return _shouldMove; }
    bool Falling() const { return _falling; }
    float CurrentMovement() const { return _currentMovement; }
    float MaxBoundsX() const { return _maxBoundsX; }
    float MaxBoundsY() const { return _maxBoundsY; }

    template <class B> static void Reflect(B& t) {
        t.Field("RoadWidth", &CharacterController::RoadWidth, RoadSize);
        t.Field("RoadHeight", &CharacterController::RoadHeight, RoadSize);
        t.Field("MovementDelay", &CharacterController::MovementDelay);
        t.Field("MoveLeftAndRight", &CharacterController::MoveLeftAndRight);
        t.Field("MovementInertia", &CharacterController::MovementInertia);
        t.Field("LeftRightSpeed", &CharacterController::LeftRightSpeed);
        t.Field("AutoMoveForward", &CharacterController::AutoMoveForward);
        t.Field("ForwardSpeed", &CharacterController::ForwardSpeed);
        t.Field("MoveUpAndDown", &CharacterController::MoveUpAndDown);
        t.Field("UpDownSpeed", &CharacterController::UpDownSpeed);
        t.Field("RotateByMovement", &CharacterController::RotateByMovement);
        t.Field("RotationObject", &CharacterController::RotationObject);
        t.Field("RotationSmooth", &CharacterController::RotationSmooth);
        t.Field("SlerpRotation", &CharacterController::SlerpRotation);
        t.Field("RotationAngleX", &CharacterController::RotationAngleX);
        t.Field("RotationAngleY", &CharacterController::RotationAngleY);
        t.Field("RotationAngleZ", &CharacterController::RotationAngleZ);
        t.Operation("ResetPosition", &CharacterController::ResetPosition);
        t.Operation("WaitToStart", &CharacterController::WaitToStart);
    }

private:
    static std::string RoadSize(float value) { return value >= 2.0f && value <= 5.0f ? "" : "must be within 2 to 5"; }
    void Move(float elapsed);
    void Tilt(float elapsed);
    void Fall();

    float _currentMovement = 0.0f;
    bool _shouldMove = false;
    float _maxBoundsX = 0.0f;
    float _maxBoundsY = 0.0f;
    float _startPosX = 0.0f;
    float _startPosY = 0.0f;
    engine::Ref<HumanoidController> _humanoidController;
    bool _falling = false;
};

}  // namespace Halvane::Scripts::Characters
