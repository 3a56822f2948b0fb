/*
 * Passes the engine's contact events on to overridable hooks that take the other scene object, and
 * ends the game when a character dies.
 */
#include "game/characters/character.hpp"

#include <algorithm>
#include <cctype>

#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "game/flow/game_manager.hpp"

namespace Halvane::Scripts::Characters {

void Character::Awake() {
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(CharacterName.begin(), CharacterName.end(), CharacterName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void Character::Disable() { Object()->SetActive(false); }

void Character::Die() {
    // A virtual call, so a subclass's own Disable runs here too, with or without a game manager.
    Disable();
    if (GameManager* manager = GameManager::Instance.Get()) manager->SwitchState(GameStateName::GameOver);
}

void Character::OnTriggerEnter(engine::Collider& other) { TriggerEnter(*other.Object()); }
void Character::OnTriggerExit(engine::Collider& other) { TriggerExit(*other.Object()); }
void Character::OnCollisionEnter(const engine::Collision& collision) {
    // A contact without a collider is dropped.
    if (collision.otherCollider) CollisionEnter(*collision.otherCollider->Object());
}
void Character::OnCollisionExit(const engine::Collision& collision) {
    if (collision.otherCollider) CollisionExit(*collision.otherCollider->Object());
}

}  // namespace Halvane::Scripts::Characters
