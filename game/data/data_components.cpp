/*
 * Enters the player data managers in the shared registry by name. The character selection manager
 * isn't among them, since RegisterCharacterComponents adds it.
 */
#include "game/data/data_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/data/camera_manager.hpp"
#include "game/data/daily_reward_manager.hpp"
#include "game/data/data_manager.hpp"

namespace Halvane::Scripts::Managers {

void RegisterDataComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<DataManager>("DataManager");
    registry.Register<CameraManager>("CameraManager");
    registry.Register<DailyRewardManager>("DailyRewardManager");
}

}  // namespace Halvane::Scripts::Managers
