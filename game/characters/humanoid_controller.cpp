/*
 * Guards the animator triggers with two flags: _dying blocks Run, Idle and Push until StopDying,
 * and _pushing keeps Push from firing its trigger again before Run or Die clears it.
 */
#include "game/characters/humanoid_controller.hpp"

namespace Halvane::Scripts::Characters {

void HumanoidController::Fire(const char* trigger) {
    if (engine::Animator* animator = CharacterAnimator.Get()) animator->SetTrigger(trigger);
}

void HumanoidController::Run() {
    if (_dying) return;
    Fire("Running");
    _pushing = false;
}

void HumanoidController::Idle() {
    if (_dying) return;
    Fire("DynIdle");
}

void HumanoidController::Push() {
    if (_dying) return;
    // Once per crate run: only Run ends the pushing.
    if (CharacterAnimator.Get() && !_pushing) Fire("JogBox");
    // Set even without an animator, so Pushing() still tells the state.
    _pushing = true;
}

void HumanoidController::Die() {
    Fire("Death");
    _pushing = false;
    _dying = true;
}

}  // namespace Halvane::Scripts::Characters
