#include "game/stages/stage_levels.hpp"

StageData* StageOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<StageData>() : nullptr;
}

const LevelData* LevelEntryFor(const LevelManager& levels, const std::string& stageId) {
    for (const LevelData& entry : levels.Levels) {
        const StageData* stage = StageOf(entry.Stage);
        if (stage && stage->Id == stageId) return &entry;
    }
    return nullptr;
}

std::string CurrentStageId(const LevelManager& levels) {
    // Until a stage is made current in this game, the one chosen in an earlier game is the one played.
    if (!levels.StageMadeCurrent())
        if (std::string stored = levels.StoredStageId(); !stored.empty()) return stored;
    if (const StageData* current = StageOf(levels.CurrentStage)) return current->Id;
    return levels.CurrentStageId();
}

void MakeCurrentStage(LevelManager& levels, StageData& stage) { levels.SetCurrentStage(stage.Object(), stage.Id); }
