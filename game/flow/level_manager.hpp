// LevelManager: the persistent holder of the level counter and the stage lists.
//
// The stage lists name objects of the scene that is loaded (the stage-select
// cells, the stages), and those go with their scene while the manager stays.
// So each scene load that brings a copy of the manager hands the copy's
// StageList and Levels to the kept manager: they describe the scene just
// loaded. The stage being played is remembered by its Id as well, which
// outlives its object: CurrentStage is taken from the copy only while no
// stage is known yet. The stage a player chooses is kept in the preferences
// (under "CURRENT_STAGE") and is the one played at the next start of the game. The stage a player chose is kept in the preferences
// (under "CURRENT_STAGE"), so the next start of the game opens it again.
#pragma once

#include <string>
#include <vector>

#include "game/flow/level_data.hpp"
#include "game/flow/stage_entry.hpp"
#include "game/framework/persistent_singleton.hpp"

class LevelManager : public Halvane::Scripts::Managers::PersistentSingleton<LevelManager> {
public:
    std::vector<engine::Ref<StageEntry>> StageList;  // the stage screen's entries
    std::vector<LevelData> Levels;                   // level ranges per stage
    engine::Ref<engine::SceneObject> CurrentStage;   // the stage being played (an object with a StageData)

    void Awake() override;
    // Makes `stage` the stage being played; `id` is its Id, kept after the object is gone.
    void SetCurrentStage(engine::Ref<engine::SceneObject> stage, std::string id);
    // The Id of the stage last made current, "" when none was.
    const std::string& CurrentStageId() const { return _currentStageId; }
    // Names the scene's default stage (CurrentStage as the scene gave it) by its Id, which
    // the scenes after this one keep; a stage chosen in an earlier game still wins over it.
    void NameDefaultStage(std::string id) { _currentStageId = std::move(id); }
    // Whether a stage was made current in this game (chosen, or shown by a stage scene).
    bool StageMadeCurrent() const { return _stageMadeCurrent; }
    // The Id of the stage the player chose last, kept for the next start of the game; "" when none.
    std::string StoredStageId() const;
    void StoreCurrentStage(const std::string& id);
    static constexpr const char* kStageKey = "CURRENT_STAGE";
    // Frees every instance of every pool (a game starts).
    void Reset();
    // The player's level plus 1 becomes the player's level (and the counter), then it is saved.
    void NextLevel();
    int CurrentLevel() const { return _currentLevel; }

    template <class B> static void Reflect(B& t) {
        t.Field("StageList", &LevelManager::StageList);
        t.Field("Levels", &LevelManager::Levels);
        t.Field("CurrentStage", &LevelManager::CurrentStage);
        t.Operation("Reset", &LevelManager::Reset);
        t.Operation("NextLevel", &LevelManager::NextLevel);
    }

private:
    // A copy brought by a scene load hands over what its scene says about the stages.
    void HandStagesTo(LevelManager& kept) const;

    int _currentLevel = 0;
    std::string _currentStageId;
    bool _stageMadeCurrent = false;
};
