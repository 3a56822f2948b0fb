#include "game/runner/coin_pickup.hpp"

#include "game/characters/character_controller.hpp"
#include "game/framework/game_event.hpp"
#include "game/rewards/score_manager.hpp"

void CoinPickup::TriggerEnter(engine::SceneObject& other) {
    if (!other.GetComponent<Halvane::Scripts::Characters::CharacterController>()) return;
    // Counted while the coin still stands where it was picked: the icon starts there.
    if (auto* score = Halvane::Scripts::Managers::ScoreManager::Instance()) score->AddCoins(1, &GetTransform());
    Halvane::Scripts::Managers::Helpers::GameEvent::Trigger("Coin");
    PickableObject::TriggerEnter(other);
}
