// LevelManager: the persistent holder of the level counter and the stage lists.
#pragma once

#include <vector>

#include "game/flow/level_data.hpp"
#include "game/framework/persistent_singleton.hpp"

class LevelManager : public Halvane::Scripts::Managers::PersistentSingleton<LevelManager> {
public:
    std::vector<engine::Ref<engine::SceneObject>> StageList;  // the stage screen's entries
    std::vector<LevelData> Levels;                            // level ranges per stage
    engine::Ref<engine::SceneObject> CurrentStage;

    void Awake() override;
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
    int _currentLevel = 0;
};
