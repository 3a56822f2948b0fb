/*
 * Choose makes its checks before it changes anything: without a stage, or below the stage's
 * MinLevel, it returns with the current stage, the stored Id and the cells as they were.
 */
#include "game/stages/stage_choice.hpp"

#include "engine/core/log.hpp"
#include "game/data/data_manager.hpp"
#include "game/stages/stage_levels.hpp"
#include "game/stages/stage_list.hpp"

using Halvane::Scripts::Managers::DataManager;

void StageChoice::Choose() {
    StageList* cell = GetComponent<StageList>();
    StageData* stage = cell ? cell->Stage() : nullptr;
    if (!stage) {
        engine::Log::Warning("No stage to choose here", Object());
        return;
    }
    LevelManager& levels = *LevelManager::Instance();
    const LevelData* entry = LevelEntryFor(levels, stage->Id);
    // A stage with no level table entry has no level to meet and can be chosen.
    if (entry && DataManager::Instance()->Level < entry->MinLevel) return;

    MakeCurrentStage(levels, *stage);
    levels.StoreCurrentStage(stage->Id);
    for (const engine::Ref<StageEntry>& other : levels.StageList) {
        auto* otherCell = dynamic_cast<StageList*>(other.Get());
        if (otherCell == cell) cell->SelectStageUI();
        else if (otherCell) otherCell->UnselectStageUI();
    }
    engine::Log::Trace("stage " + stage->Id);
}
