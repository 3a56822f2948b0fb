// What a save costs the frame that makes it: the player record (RV.dat) and the
// preferences (prefs.json), each written crash-safely with its fsyncs (temporary
// file, file, rename, folder) into a real folder on the working directory's disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "game/data/save_load_manager.hpp"

namespace {

using Halvane::Scripts::Managers::GameData;
using Halvane::Scripts::Managers::SaveLoadManager;

// A fresh data folder beside the benchmark (not /tmp, which may live in memory and
// make every fsync free), removed again with everything in it.
class BenchDataFolder {
public:
    BenchDataFolder() {
        std::string pattern = (std::filesystem::current_path() / "bench-saves-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
        engine::DataFolder::SetOverride(_path);
    }
    ~BenchDataFolder() {
        engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    bool Ok() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void BM_SavePlayerRecord(benchmark::State& state) {
    BenchDataFolder folder;
    if (!folder.Ok()) return state.SkipWithError("can't make a data folder");
    GameData record;
    record.LastLogin = "24.12.2026 10:00:00";
    for (auto _ : state) {
        ++record.Level;
        if (!SaveLoadManager::Save(record, "RV.dat", "/GD")) return state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SavePlayerRecord)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SavePreferences(benchmark::State& state) {
    BenchDataFolder folder;
    if (!folder.Ok()) return state.SkipWithError("can't make a data folder");
    engine::Preferences preferences(folder.Path());
    // The keys a player's store holds after a few levels.
    preferences.SetInt("SoundOn", 1);
    preferences.SetInt("VibrationOn", 1);
    preferences.SetInt("NotificationsOn", 0);
    preferences.SetString("ClothesUnlocked_3", "Hat_Cap");
    int level = 0;
    for (auto _ : state) {
        preferences.SetInt("LastLevel", ++level);
        if (!preferences.Save()) return state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SavePreferences)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
