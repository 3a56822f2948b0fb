#include "game/data/data_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/save_hold.hpp"
#include "game/data/save_load_manager.hpp"

namespace Halvane::Scripts::Managers {

namespace {
// Coins wrap like the 32-bit counter they are instead of overflowing.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
}  // namespace

void DataManager::Awake() {
    PersistentSingleton<DataManager>::Awake();
    if (_getSavedDataOnAwake) LoadData();
}

void DataManager::OnApplicationPause(bool paused) {
    // A copy brought by a reload lives until the end of its first frame; only the
    // instance speaks for the player.
    if (paused && _instance.Get() == this) SaveData();
}

void DataManager::OnApplicationQuit() {
    if (_instance.Get() == this) SaveData();
}

void DataManager::LoadData() {
    if (_loaded) return;
    // All five fields or none: a record is only ever copied in whole.
    if (std::optional<GameData> data = SaveLoadManager::Load(_fileName, SaveFolder)) {
        Coins = data->Coins;
        Level = data->Level;
        HighScore = data->HighScore;
        DayCount = data->DayCount;
        LastLogin = data->LastLogin;
    }
    KeepLevelInRange();
    _loaded = true;
}

void DataManager::KeepLevelInRange() {
    if (Level == 0) Level = 1;  // what a record that never had a level holds
    if (Level >= 1 && Level <= kMaxLevel) return;
    const std::int32_t kept = Level < 1 ? 1 : kMaxLevel;
    engine::Log::Warning("The player's level " + std::to_string(Level) + " is out of range; playing level " +
                         std::to_string(kept));
    Level = kept;
}

void DataManager::SaveData() {
    GameData data;
    data.Coins = Coins;
    data.Level = Level;
    data.HighScore = HighScore;
    data.DayCount = DayCount;
    data.LastLogin = LastLogin;
    // In a frame, the record's latest save is written once, after the frame is shown.
    const std::string file = SaveLoadManager::DetermineSavePath(SaveFolder) + _fileName;
    engine::SaveHold::WriteOrHold(file, [data, name = _fileName, folder = SaveFolder] {
        SaveLoadManager::Save(data, name, folder);
    });
}

void DataManager::ResetCoins(bool save) {
    Coins = _initialCoins;
    if (save) SaveData();
}

void DataManager::AddCoins(int amount, bool save) {
    Coins = Wrapped(static_cast<std::int64_t>(Coins) + amount);
    if (save) SaveData();
}

void DataManager::RemoveCoins(int amount, bool save) {
    Coins = Wrapped(static_cast<std::int64_t>(Coins) - amount);
    if (save) SaveData();
}

}  // namespace Halvane::Scripts::Managers
