// DataManager: the player's progress (level, coins, high score, counted login
// days, last login) held in memory for the whole run and kept in the save file
// "<data>/GD/RV.dat". One instance per run (a persistent singleton): it loads
// the file at most once, writes the whole record whenever asked to save, and
// saves by itself when the app goes to the background or quits. Other parts
// read and assign the public fields directly, then call SaveData.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/game_data.hpp"
#include "game/framework/persistent_singleton.hpp"

namespace Halvane::Scripts::Managers {

class DataManager : public PersistentSingleton<DataManager> {
public:
    // The save folder inside the data folder.
    static constexpr const char* SaveFolder = "/GD";
    // The highest level a player can be on: far past anything played, and far enough
    // from the integer limit that "LEVEL N" and the next level's number stay sane.
    static constexpr std::int32_t kMaxLevel = 999999;

    // The level after `level`: one more, but never past kMaxLevel.
    static std::int32_t LevelAfter(std::int32_t level) { return level < kMaxLevel ? level + 1 : kMaxLevel; }

    std::int32_t Coins = 0;                 // banked coins; may go negative
    std::int32_t Level = 1;                 // the level the player is on, counted from 1
    std::int32_t HighScore = 0;             // kept in the save file; nothing changes it
    std::int32_t DayCount = 0;              // counted login days (daily calendar)
    std::optional<std::string> LastLogin;   // last login check, calendar text form; none and empty mean the same

    // The base step, then the one-time load when _getSavedDataOnAwake is set
    // (a doomed copy loads into itself too, and the instance is untouched).
    void Awake() override;
    // Going to the background saves; coming back does nothing.
    void OnApplicationPause(bool paused) override;
    // Quitting saves.
    void OnApplicationQuit() override;

    // Loads the save file into the fields, once per instance: later calls return at once.
    // No file, or one that can't be loaded, leaves the fields as they are; a stored Level 0 becomes 1,
    // and a level below 0 or past kMaxLevel is brought into range with one warning.
    void LoadData();
    // Writes the current fields to the save file (whether or not anything was loaded).
    // A failed write is logged as an error and the old file stays whole.
    void SaveData();
    // Coins = the initial coins; then saves when save is set.
    void ResetCoins(bool save);
    // Coins += amount (no bounds); then saves when save is set.
    void AddCoins(int amount, bool save);
    // Coins -= amount (no bounds, no affordability check); then saves when save is set.
    void RemoveCoins(int amount, bool save);

    // True once the save file has been loaded into this instance.
    bool Loaded() const { return _loaded; }
    // The save file's name inside the save folder.
    const std::string& FileName() const { return _fileName; }

    template <class B> static void Reflect(B& t) {
        t.Field("_getSavedDataOnAwake", &DataManager::_getSavedDataOnAwake);
        t.Field("_fileName", &DataManager::_fileName);
        t.Field("_initialCoins", &DataManager::_initialCoins);
        t.Field("Coins", &DataManager::Coins);
        t.Field("Level", &DataManager::Level);
        t.Field("HighScore", &DataManager::HighScore);
        t.Field("DayCount", &DataManager::DayCount);
        t.Field("LastLogin", &DataManager::LastLogin);
        t.Operation("LoadData", &DataManager::LoadData);
        t.Operation("SaveData", &DataManager::SaveData);
        t.Operation("ResetCoins", &DataManager::ResetCoins);
    }

private:
    // Level 0 becomes 1 quietly; any other level outside 1..kMaxLevel is brought in with a warning.
    void KeepLevelInRange();

    bool _getSavedDataOnAwake = true;   // load the save file on creation
    std::string _fileName = "RV.dat";   // the save file inside the save folder
    std::int32_t _initialCoins = 0;     // what ResetCoins restores; a new player doesn't get it
    bool _loaded = false;               // the save file has been loaded into this instance
};

}  // namespace Halvane::Scripts::Managers
