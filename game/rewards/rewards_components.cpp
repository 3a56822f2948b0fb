/*
 * Adds the reward components to the shared registry; each string is the name scene files use, so
 * changing one breaks scenes that hold it.
 */
#include "game/rewards/rewards_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/rewards/free_coins.hpp"
#include "game/rewards/score_manager.hpp"

namespace game {

void RegisterRewardsComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<Halvane::Scripts::Managers::ScoreManager>("ScoreManager");
    registry.Register<Halvane::Scripts::Rewards::FreeCoins>("FreeCoins");
}

}  // namespace game
