#include "game/runner/coin_pickup.hpp"

#include "game/characters/character_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/framework/game_event.hpp"
#include "game/rewards/score_manager.hpp"

void CoinPickup::TriggerEnter(engine::SceneObject& other) {
    if (!other.GetComponent<Halvane::Scripts::Characters::CharacterController>()) return;
    // Past the finish the run's coins are banked: one touched then would show on the
    // counter without being banked. Coins count while the run is on.
    const GameManager* manager = GameManager::Instance.Get();
    if (manager && !manager->IsGameInProgress()) return;
    // Counted while the coin still stands where it was picked: the icon starts there.
    if (auto* score = Halvane::Scripts::Managers::ScoreManager::Instance()) score->AddCoins(1, &GetTransform());
    Halvane::Scripts::Managers::Helpers::GameEvent::Trigger("Coin");
    PickableObject::TriggerEnter(other);
}
