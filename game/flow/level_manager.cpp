#include "game/flow/level_manager.hpp"

#include "engine/platform/preferences.hpp"
#include "game/data/data_manager.hpp"
#include "game/framework/pool_helper.hpp"

using Halvane::Scripts::Managers::DataManager;

void LevelManager::Awake() {
    if (_instance && _instance.Get() != this) HandStagesTo(*_instance);
    PersistentSingleton<LevelManager>::Awake();
    DataManager* data = DataManager::Instance();
    data->LoadData();
    _currentLevel = data->Level;
}

void LevelManager::HandStagesTo(LevelManager& kept) const {
    kept.StageList = StageList;
    kept.Levels = Levels;
    // A stage already made current in this load, or one known by its Id from an earlier
    // scene, wins over the scene's default.
    if (!kept.CurrentStage && kept._currentStageId.empty()) kept.CurrentStage = CurrentStage;
}

void LevelManager::SetCurrentStage(engine::Ref<engine::SceneObject> stage, std::string id) {
    CurrentStage = stage;
    _currentStageId = std::move(id);
    _stageMadeCurrent = true;
}

std::string LevelManager::StoredStageId() const { return engine::Preferences::Shared().GetString(kStageKey, ""); }

void LevelManager::StoreCurrentStage(const std::string& id) {
    engine::Preferences& preferences = engine::Preferences::Shared();
    if (preferences.GetString(kStageKey, "") == id) return;
    preferences.SetString(kStageKey, id);
    preferences.Save();
}

void LevelManager::Reset() { PoolHelper::Instance()->FreePools(); }

void LevelManager::NextLevel() {
    // From the level the player is on now, not the one this run started on: the win
    // screen's level-complete step moves the player on too, and a counter of our own
    // would send them back.
    DataManager* data = DataManager::Instance();
    _currentLevel = DataManager::LevelAfter(data->Level);
    data->Level = _currentLevel;
    data->SaveData();
}
