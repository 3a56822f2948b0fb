// What the stage tests share: a game world on a 540 x 960 screen with a data
// folder of its own and a saved player level, scene files written on the fly
// (a main scene with the level manager, three stages and their stage-select
// cells, and a runner-like scene holding the three stage areas), and presses
// of the pointer at a control's place on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/world_pointer.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "game/stages/stage_list.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"
#include "tests/support/test_world.hpp"

namespace stages_testing {

using json = nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
inline const std::vector<std::string> kStages = {"Meadow", "Dunes", "Frost"};

// A UI element: a rectangle of `size` at `position` from its parent's centre.
inline json Element(const std::string& name, json size, json position, json components = json::array(),
                    json children = json::array(), bool active = true) {
    json rect = {{"type", "RectTransform"}, {"sizeDelta", size}, {"anchoredPosition", position}};
    components.insert(components.begin(), rect);
    json object = {{"name", name}, {"components", components}, {"children", children}};
    if (!active) object["active"] = false;
    return object;
}

// How a cell is drawn before it sets itself up: which of its marks the scene shows.
struct AuthoredLook {
    bool select = true;
    bool lock = false;
    bool selected = false;
};

// One stage-select cell for the stage `stage`, `x` canvas units from the centre: name, picture,
// lock, selected mark, a select button that chooses the stage (and opens the stage scene
// when `opens`), and a hidden sparkle.
inline json Cell(const std::string& stage, float x, AuthoredLook look = {}, bool opens = true) {
    const std::string path = "Canvas/Screen/" + stage;
    json cell = {{"type", "StageList"},
                 {"_stageData", "Stages/" + stage},
                 {"_text", path + "/Name"},
                 {"_image", path + "/Picture"},
                 {"_lockedIcon", path + "/Lock"},
                 {"_selectedIcon", path + "/Selected"},
                 {"_selectButton", path + "/Select"},
                 {"_particle", path + "/Sparkle"},
                 {"_sliderFirstImage", path + "/Picture"}};
    json clicks = json::array({{{"target", path}, {"component", "StageChoice"}, {"operation", "Choose"}}});
    if (opens) clicks.push_back({{"target", path}, {"component", "SceneOpener"}, {"operation", "Open"}});
    json select = {{"type", "Button"}, {"onClick", clicks}};
    return Element(stage, {300, 600}, {x, 0},
                   {cell, {{"type", "StageChoice"}}, {{"type", "SceneOpener"}, {"scene", "scenes/Stage.json"}}},
                   {Element("Name", {300, 120}, {0, 200}, {{{"type", "TextLabel"}, {"fontSize", 40}}}),
                    Element("Picture", {280, 280}, {0, 20}, {{{"type", "Image"}}}),
                    Element("Lock", {200, 100}, {0, -200}, {{{"type", "Image"}, {"sprite", "Lock"}}}, json::array(), look.lock),
                    Element("Selected", {200, 100}, {0, -200}, {{{"type", "Image"}, {"sprite", "Tick"}}}, json::array(),
                            look.selected),
                    Element("Select", {200, 100}, {0, -200}, {{{"type", "Image"}}, select}, json::array(), look.select),
                    Element("Sparkle", {300, 600}, {0, 0}, {{{"type", "Image"}, {"raycastTarget", false}}}, json::array(),
                            false)});
}

// What a main scene of the tests holds.
struct MainScene {
    // MinLevel of each stage in the level table; none leaves the stage out of it.
    std::optional<int> meadow = 1, dunes = 5, frost = 8;
    std::string currentStage = "Meadow";  // "" for none
    AuthoredLook frostLook;
    bool unlockCheck = false;   // the screen carries a StageUnlockCheck
    bool screenShown = true;    // the screen is active when the scene loads
    bool selectOpens = true;    // the select buttons open the stage scene after choosing
};

inline json MainSceneJson(const MainScene& scene) {
    json levels = json::array();
    const std::optional<int> gates[] = {scene.meadow, scene.dunes, scene.frost};
    for (std::size_t i = 0; i < kStages.size(); ++i)
        if (gates[i]) levels.push_back({{"MinLevel", *gates[i]}, {"MaxLevel", *gates[i] + 2}, {"Stage", "Stages/" + kStages[i]}});
    json entries = json::array();
    for (const std::string& stage : kStages) entries.push_back("Canvas/Screen/" + stage);
    json manager = {{"type", "LevelManager"}, {"Levels", levels}, {"StageList", entries}};
    if (!scene.currentStage.empty()) manager["CurrentStage"] = "Stages/" + scene.currentStage;

    json stages = json::array();
    for (const std::string& stage : kStages)
        stages.push_back({{"name", stage},
                          {"components", {{{"type", "StageData"}, {"Id", stage}, {"Name", stage + " Road"},
                                           {"StageSprite", "Stages/" + stage}}}}});
    json screenComponents = json::array();
    if (scene.unlockCheck) screenComponents.push_back({{"type", "StageUnlockCheck"}});
    json screen = Element("Screen", {1080, 1920}, {0, 0}, screenComponents,
                          {Cell("Meadow", -350, {}, scene.selectOpens), Cell("Dunes", 0, {}, scene.selectOpens),
                           Cell("Frost", 350, scene.frostLook, scene.selectOpens)},
                          scene.screenShown);
    return {{"objects",
             {{{"name", "LevelManager"}, {"components", {manager}}},
              {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
              {{"name", "Stages"}, {"children", stages}},
              {{"name", "Canvas"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
               {"children", {screen}}}}}};
}

// The stage scene the cells open: a copy of the level manager (as every scene brings one)
// and the three stage areas, shown by a StageSwitcher.
inline json StageSceneJson() {
    json areas = json::array();
    json switched = json::array();
    for (const std::string& stage : kStages) {
        areas.push_back({{"name", stage}, {"components", {{{"type", "StageData"}, {"Id", stage}, {"Name", stage}}}}});
        switched.push_back("Areas/" + stage);
    }
    return {{"objects",
             {{{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}},
              {{"name", "Areas"}, {"components", {{{"type", "StageSwitcher"}, {"_stages", switched}}}},
               {"children", areas}}}}};
}

class StagesWorld : public ::testing::Test {
protected:
    StagesWorld() {
        game::RegisterGameComponents();
        engine::Preferences::Shared().DeleteAll();
        testing_support::SetUpTestWorld(world);
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        Write("scenes/Stage.json", StageSceneJson());
    }
    ~StagesWorld() override { engine::Preferences::Shared().DeleteAll(); }

    // Writes a scene file below the test's assets folder; returns its path.
    std::string Write(const std::string& name, const json& scene) {
        const std::filesystem::path path = assets / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << scene.dump(1);
        return path.string();
    }
    void SavePlayerLevel(int level) {
        Halvane::Scripts::Managers::GameData data;
        data.Level = level;
        ASSERT_TRUE(Halvane::Scripts::Managers::SaveLoadManager::Save(data, "RV.dat", "/GD"));
    }
    // Saves the player's level, loads the main scene and runs its first frame.
    void StartMain(const MainScene& scene = {}, int level = 1) {
        SavePlayerLevel(level);
        ASSERT_TRUE(world.LoadMainScene(Write("scenes/Main.json", MainSceneJson(scene))));
        Frames(1);
    }
    // Replaces the scene by another of the test's scene files at the end of a frame, as a
    // button opening a scene does (the persistent managers stay), and runs the next frame.
    void OpenScene(const std::string& name) {
        world.LoadSceneAtEndOfFrame((assets / "scenes" / name).string());
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    // An object below an active root by its path, shown or not.
    engine::SceneObject* Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        engine::SceneObject* root = world.Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1));
        return found ? found->Object() : nullptr;
    }
    StageList& CellOf(const std::string& stage) { return *Find("Canvas/Screen/" + stage)->GetComponent<StageList>(); }
    engine::SceneObject* Part(const std::string& stage, const std::string& part) {
        return Find("Canvas/Screen/" + stage + "/" + part);
    }
    // The centre of an element's rectangle on the screen, shown or not.
    glm::vec2 PlaceOf(const std::string& path) {
        const engine::UiRect rect = static_cast<engine::RectTransform&>(Find(path)->GetTransform()).ScreenRect();
        return rect.min + rect.size * 0.5f;
    }
    void TapAt(glm::vec2 at) { testing_support::TapAt(world, at); }
    // A tap where a finger reaches the first active object of that name.
    void TapOn(const std::string& path) { ASSERT_TRUE(testing_support::TapOn(world, path)); }

    testing_support::ScopedScreen screen{540, 960};
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    std::filesystem::path assets = testing_support::MakeTempDir();
    testing_support::ScopedAssetsRoot assetsRoot{assets};
    engine::World world;
};

}  // namespace stages_testing
