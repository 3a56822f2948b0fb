#include "game/rewards/rewards_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/rewards/score_manager.hpp"

namespace game {

void RegisterRewardsComponents() {
    engine::ComponentRegistry::Shared().Register<Halvane::Scripts::Managers::ScoreManager>("ScoreManager");
}

}  // namespace game
