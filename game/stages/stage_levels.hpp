// What the stages read from the level manager: the level table's entry of a
// stage, and the Id of the stage being played, which outlives the scene its
// object came with.
#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/flow/level_data.hpp"
#include "game/flow/level_manager.hpp"
#include "game/stages/stage_data.hpp"

// The stage on an object of the level manager's lists, or null.
StageData* StageOf(const engine::Ref<engine::SceneObject>& object);
// The first entry of the level table for the stage with this Id, or null.
const LevelData* LevelEntryFor(const LevelManager& levels, const std::string& stageId);
// The Id of the stage being played: the one the player chose in an earlier game until a stage
// is made current in this one, then CurrentStage's while it is there, else the Id it had; "" when none.
std::string CurrentStageId(const LevelManager& levels);
// Makes `stage` the stage being played.
void MakeCurrentStage(LevelManager& levels, StageData& stage);
