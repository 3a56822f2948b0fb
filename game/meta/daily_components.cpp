/*
 * Registers the calendar's manager and its day cells under the names that the "type" entries of
 * scene data use.
 */
#include "game/meta/daily_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/meta/daily_list.hpp"
#include "game/meta/daily_manager.hpp"

namespace game {

void RegisterDailyComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<Halvane::Scripts::Managers::DailyManager>("DailyManager");
    registry.Register<Halvane::Scripts::Managers::DailyList>("DailyList");
}

}  // namespace game
