/*
 * Compares the player's saved level with each listed stage's MinLevel when the screen is enabled,
 * and records newly reached stages in the preferences, saving once at the end if anything changed.
 */
#include "game/stages/stage_unlock_check.hpp"

#include <cstddef>

#include "engine/platform/preferences.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/stages/stage_levels.hpp"
#include "game/stages/stage_list.hpp"

using Halvane::Scripts::Managers::DataManager;

void StageUnlockCheck::OnEnable() {
    LevelManager& levels = *LevelManager::Instance();
    DataManager* data = DataManager::Instance();
    data->LoadData();
    engine::Preferences& preferences = engine::Preferences::Shared();
    const std::string current = CurrentStageId(levels);
    bool noted = false;
    for (std::size_t index = 0; index < levels.StageList.size(); ++index) {
        const auto* cell = dynamic_cast<const StageList*>(levels.StageList[index].Get());
        const StageData* stage = cell ? cell->Stage() : nullptr;
        const LevelData* entry = stage ? LevelEntryFor(levels, stage->Id) : nullptr;
        if (!entry || entry->MinLevel <= 0 || data->Level < entry->MinLevel) continue;
        const std::string key = PpkStageUnlocked + stage->Id;
        if (preferences.GetInt(key, 0) == 1) continue;
        preferences.SetInt(key, 1);
        noted = true;
        // The index is the cell's place in StageList. With Level 5, a MinLevel of 5 plays here
        // while a MinLevel of 1 does not; either way the key is already set, so a stage passed
        // over now is not played later.
        if (entry->MinLevel > 1 && stage->Id != current)
            if (GameManager* manager = GameManager::Instance.Get()) manager->UnlockStage(static_cast<int>(index));
    }
    if (noted) preferences.Save();
}
