#include "game/flow/level_manager.hpp"

#include "game/data/data_manager.hpp"
#include "game/framework/pool_helper.hpp"

using Halvane::Scripts::Managers::DataManager;

void LevelManager::Awake() {
    PersistentSingleton<LevelManager>::Awake();
    DataManager* data = DataManager::Instance();
    data->LoadData();
    _currentLevel = data->Level;
}

void LevelManager::Reset() { PoolHelper::Instance()->FreePools(); }

void LevelManager::NextLevel() {
    ++_currentLevel;
    DataManager* data = DataManager::Instance();
    data->Level = _currentLevel;
    data->SaveData();
}
