/*
 * Takes a runner from waiting through running to falling. Update does nothing until the timer set
 * by WaitToStart raises _shouldMove; then Move advances and steers, and Tilt leans by the same
 * InputManager values. Touching a gap leads to Fall, which disables the component, hands the body
 * to physics and starts Die, and that routine asks for the game over state after its wait.
 * Enabling the component again clears _falling but leaves _shouldMove as it was, so a new run also
 * needs ResetPosition for the place and WaitToStart for the pause.
 */
#include "game/characters/character_controller.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/layers.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/euler.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/tweens.hpp"
#include "game/characters/input_manager.hpp"
#include "game/characters/layer_name.hpp"
#include "game/flow/game_manager.hpp"

namespace Halvane::Scripts::Characters {

using Variables::LayerName;

void CharacterController::Awake() {
    _humanoidController = GetComponent<HumanoidController>();
    const auto* box = GetComponent<engine::BoxCollider>();
    const glm::vec3 size = box ? box->Bounds().Size() : glm::vec3(0.0f);
    // The road left over beside the box, halved, is how far the runner may stray from its start: a
    // road of 4 and a box 1 wide give 1.5 either way. Without a box the size is zero and the limit
    // is 2.
    _maxBoundsX = (RoadWidth - size.x) / 2.0f;
    _maxBoundsY = (RoadHeight - size.y) / 2.0f;
    const glm::vec3 local = GetTransform().LocalPosition();
    _startPosX = local.x;
    _startPosY = local.y;
}

void CharacterController::OnEnable() {
    // Run is refused while the model is dying, so StopDying has to come before the component is
    // enabled again.
    if (HumanoidController* humanoid = _humanoidController.Get()) humanoid->Run();
    _falling = false;
    _currentMovement = 0.0f;
}

void CharacterController::Start() { WaitToStart(); }

void CharacterController::WaitToStart() {
    // With a delay of 1 s and a restart after 0.6 s, the old timer would otherwise start the run
    // 0.4 s into the new wait.
    CancelInvokes();  // a wait still running gives way to this one
    _shouldMove = false;
    Invoke([this] { _shouldMove = true; }, MovementDelay);
}

void CharacterController::Update() {
    if (!_shouldMove) return;
    const float elapsed = engine::Time::deltaTime();
    Move(elapsed);
    if (RotateByMovement) Tilt(elapsed);
}

void CharacterController::Move(float elapsed) {
    engine::Transform& transform = GetTransform();
    if (AutoMoveForward) transform.SetPosition(transform.Position() + transform.Forward() * elapsed * ForwardSpeed);
    const float touchX = Managers::InputManager::Instance()->TouchX;
    // Closes part of the gap to the input: with an inertia of 1 and a frame of 0.02 s, 2% of it.
    // The clamp keeps a long frame from overshooting.
    _currentMovement += (touchX - _currentMovement) * std::clamp(elapsed / MovementInertia, 0.0f, 1.0f);
    // Read after the forward step, since its z is written back below and an earlier reading would
    // undo that step.
    const glm::vec3 p = transform.Position();
    const glm::vec3 target = p + glm::vec3(1.0f, 0.0f, 0.0f) * (_currentMovement * LeftRightSpeed);
    // Mixing by elapsed makes the offset a speed: full steering at 12 moves 0.24 units in 0.02 s.
    const glm::vec3 blended = glm::mix(p, target, std::clamp(elapsed, 0.0f, 1.0f));
    const float x = _startPosX + std::clamp(blended.x - _startPosX, -_maxBoundsX, _maxBoundsX);
    float y = blended.y;
    if (MoveUpAndDown) y = _startPosY + std::clamp(y - _startPosY, -_maxBoundsY, _maxBoundsY);
    transform.SetPosition({x, y, blended.z});
}

void CharacterController::Tilt(float elapsed) {
    const Managers::InputManager* input = Managers::InputManager::Instance();
    const glm::vec3 angles(input->TouchY * RotationAngleX, input->TouchX * RotationAngleY, input->TouchX * RotationAngleZ);
    engine::SceneObject* tilted = RotationObject.Get();
    engine::Transform& transform = tilted ? tilted->GetTransform() : GetTransform();
    if (SlerpRotation) {
        // Towards the steering's angles; with no steering back to upright.
        const float t = std::clamp(elapsed * RotationSmooth, 0.0f, 1.0f);
        transform.SetRotation(glm::slerp(transform.Rotation(), engine::QuatFromEuler(angles), t));
    } else {
        transform.Rotate(angles, engine::Space::Self);
    }
}

void CharacterController::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.Object()->Layer();
    HumanoidController* humanoid = _humanoidController.Get();
    if (humanoid && layer == engine::Layers::NameToLayer(LayerName::GameCube)) humanoid->Push();
    // Another gap touched during the fall must not start a second Die routine.
    if (_falling) return;
    if (layer == engine::Layers::NameToLayer(LayerName::Gap)) Fall();
}

void CharacterController::Fall() {
    _falling = true;
    SetEnabled(false);  // no more running or steering
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = false;  // drops under physics
    engine::Tweens::Rotate(GetTransform(), glm::vec3(90.0f, 0.0f, 0.0f), 0.2f, engine::RotateMode::Fast);
    if (HumanoidController* humanoid = _humanoidController.Get()) humanoid->Die();
    StartRoutine(Die());
}

engine::Routine CharacterController::Die() {
    co_await engine::Wait{1.1f};
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    if (HumanoidController* humanoid = _humanoidController.Get()) humanoid->StopDying();
    if (GameManager* manager = GameManager::Instance.Get()) manager->SwitchState(GameStateName::GameOver);
}

void CharacterController::ResetPosition() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition({_startPosX, _startPosY, 0.0f});
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    HumanoidController* humanoid = _humanoidController.Get();
    if (!humanoid) return;
    humanoid->StopDying();
    const engine::Animator* animator = humanoid->CharacterAnimator.Get();
    engine::Transform* holder = animator ? animator->GetTransform().Parent() : nullptr;
    if (!holder) return;
    // Parent first: the local rotation and position set next are relative to the new parent.
    holder->SetParent(&transform, true);
    holder->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder->SetLocalPosition({0.0f, -0.722f, 0.0f});
}

}  // namespace Halvane::Scripts::Characters
