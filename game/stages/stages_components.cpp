/*
 * Ties each stage component class to a text name in the shared component registry.
 */
#include "game/stages/stages_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/stages/stage_choice.hpp"
#include "game/stages/stage_data.hpp"
#include "game/stages/stage_list.hpp"
#include "game/stages/stage_studio.hpp"
#include "game/stages/stage_switcher.hpp"
#include "game/stages/stage_unlock_check.hpp"

namespace game {

void RegisterStagesComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    // The strings are what scene files carry as "type", so renaming a class must leave its string
    // alone or scenes using it no longer resolve.
    registry.Register<StageData>("StageData");
    registry.Register<StageList>("StageList");
    registry.Register<StageChoice>("StageChoice");
    registry.Register<StageSwitcher>("StageSwitcher");
    registry.Register<StageUnlockCheck>("StageUnlockCheck");
    registry.Register<StageStudio>("StageStudio");
}

}  // namespace game
