// A test world that plays the game's own scene files, set up the way the program sets
// up its world, and the main scene started on a player record as a player starts it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app/game_world.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/taps.hpp"

namespace testing_support {

// The game's components and layer names, no preferences left from an earlier test, the
// game's own systems (the publisher's tick among them) and scene files read from disk.
inline ::testing::AssertionResult SetUpGameSceneWorld(engine::World& world) {
    game::RegisterGameComponents();
    if (!game::ReadGameLayerNames()) return ::testing::AssertionFailure() << "the game's layer names were not read";
    engine::Preferences::Shared().DeleteAll();
    engine::SetUpGameWorld(world);
    world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    return ::testing::AssertionSuccess();
}

// The main scene on a saved player record at `level`, after its first two frames; the
// calendar that the day's first start brings up is closed with its cross unless
// `closeCalendar` is off.
inline ::testing::AssertionResult StartMainScene(engine::World& world, int level, bool closeCalendar = true) {
    Halvane::Scripts::Managers::GameData record;
    record.Level = level;
    if (!Halvane::Scripts::Managers::SaveLoadManager::Save(record, "RV.dat", "/GD"))
        return ::testing::AssertionFailure() << "the player record was not saved";
    if (!world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()))
        return ::testing::AssertionFailure() << "the main scene did not load";
    for (int i = 0; i < 2; ++i) world.Step(1.0f / 60.0f);
    if (closeCalendar) return CloseDailyCalendar(world);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
