// HumanoidController: the animation front of a humanoid model; each operation
// fires one trigger of the model's animator. While dying, running, idling and
// pushing are refused until the dying is over.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/animator.hpp"

namespace Halvane::Scripts::Characters {

class HumanoidController : public engine::Component {
public:
    engine::Ref<engine::Animator> CharacterAnimator;

    void Run();
    void Idle();
    void Push();
    void Jump() { Fire("Jumping"); }
    void Spin() { Fire("Spin"); }
    void Dance() { Fire("WaveDance"); }
    void Die();
    void StopDying() { _dying = false; }

    bool Pushing() const { return _pushing; }
    bool Dying() const { return _dying; }

    template <class B> static void Reflect(B& t) {
        t.Field("CharacterAnimator", &HumanoidController::CharacterAnimator);
        t.Operation("Run", &HumanoidController::Run);
        t.Operation("Idle", &HumanoidController::Idle);
        t.Operation("Jump", &HumanoidController::Jump);
        t.Operation("Spin", &HumanoidController::Spin);
        t.Operation("Dance", &HumanoidController::Dance);
    }

private:
    void Fire(const char* trigger);

    bool _pushing = false;
    bool _dying = false;
};

}  // namespace Halvane::Scripts::Characters
