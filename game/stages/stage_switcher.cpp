/*
 * Awake activates one stage's area, switches the other listed ones off and keeps the choice in
 * _shown. The calls below are passed on to that stage, and do nothing when the list held none.
 */
#include "game/stages/stage_switcher.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "game/stages/stage_levels.hpp"

void StageSwitcher::Awake() {
    StageData* shown = Pick();
    for (const engine::Ref<StageData>& stage : _stages)
        if (stage) stage->Object()->SetActive(stage.Get() == shown);
    _shown = shown;
    // A fallback pick is made current too, so the current stage matches the area shown.
    if (shown) MakeCurrentStage(*LevelManager::Instance(), *shown);
}

StageData* StageSwitcher::Pick() const {
    const std::string current = CurrentStageId(*LevelManager::Instance());
    StageData* first = nullptr;
    for (const engine::Ref<StageData>& stage : _stages) {
        if (!stage) continue;
        if (!current.empty() && stage->Id == current) return stage.Get();
        if (!first) first = stage.Get();
    }
    return first;
}

void StageSwitcher::ActivateCountdown() {
    if (_shown) _shown->ActivateCountdown();
}

void StageSwitcher::ResetClothes() {
    if (_shown) _shown->ResetClothes();
}
