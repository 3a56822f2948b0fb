// Shared pieces of the player data tests: a fresh data folder per test, scene
// files written on the fly, raw file bytes, and a readable form of a record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/data_folder.hpp"
#include "game/data/data_components.hpp"
#include "game/data/game_data.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

namespace data_test {

using Bytes = std::vector<std::uint8_t>;

// The data folder of one test: a fresh temporary folder, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() : _path(testing_support::MakeTempDir()), _override(_path) {}
    ~TempDataFolder() {
        std::error_code ec;
        // Tests leave read-only things behind on purpose; make them removable first.
        for (auto it = std::filesystem::recursive_directory_iterator(_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path SaveFolder() const { return _path / "GD"; }
    std::filesystem::path SaveFile(const std::string& name = "RV.dat") const { return SaveFolder() / name; }

private:
    std::filesystem::path _path;
    testing_support::ScopedDataFolder _override;
};

// Scene files of one test, in a folder removed afterwards.
class SceneFiles {
public:
    SceneFiles() : _dir(testing_support::MakeTempDir()) {}
    ~SceneFiles() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    // Writes the scene text as main.json (replacing the last one) and returns its path.
    std::string Write(const std::string& json) const {
        const std::filesystem::path path = _dir / "main.json";
        std::ofstream(path, std::ios::trunc) << json;
        return path.string();
    }

private:
    std::filesystem::path _dir;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Describe(const Halvane::Scripts::Managers::GameData& r) {
    return "{Version " + std::to_string(r.Version) + ", Level " + std::to_string(r.Level) + ", Coins " +
           std::to_string(r.Coins) + ", HighScore " + std::to_string(r.HighScore) + ", DayCount " +
           std::to_string(r.DayCount) + ", LastLogin " + (r.LastLogin ? "\"" + *r.LastLogin + "\"" : "none") + "}";
}

// A world that loads scene files, with the data components and the test components registered.
class SceneWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvane::Scripts::Managers::RegisterDataComponents();
        testing_support::RegisterTestComponents();
        world.SetSceneLoader([](engine::World& w, const std::string& path) { return engine::LoadSceneFile(w, path); });
    }

    // Writes the scene and loads it as the main scene.
    void LoadScene(const std::string& json) {
        ASSERT_TRUE(world.LoadMainScene(scenes.Write(json)));
    }
    // Asks for a reload and runs the frame at whose end it happens.
    void Reload() {
        world.ReloadMainScene();
        Frame();
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f);
    }

    SceneFiles scenes;
    engine::World world;
};

}  // namespace data_test
