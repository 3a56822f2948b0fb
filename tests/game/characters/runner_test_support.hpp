// What the runner tests share: a test world with the game's components, the
// runner's layer names, a drag fed to the input as a finger makes it, and a game
// manager with the four states to see where the run ends up.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

namespace runner_testing {

// A state that only has a name.
struct NamedState : GameManager::GameState {
    std::string name;
    void Enter(GameState*) override {}
    void Exit(GameState*) override {}
    void Tick() override {}
    std::string GetName() const override { return name; }
};

class RunnerWorld : public ::testing::Test {
protected:
    static constexpr int kGameCube = 8;
    static constexpr int kGap = 12;

    RunnerWorld() {
        game::RegisterGameComponents();
        engine::Layers::SetName(kGameCube, "GameCube");
        engine::Layers::SetName(kGap, "Gap");
        testing_support::SetUpTestWorld(world);
    }

    // A game manager whose states are the runner's four, playing.
    GameManager* MakeGameManager() {
        engine::SceneObject* object = world.CreateObject("GameManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<GameManager>();
        for (const char* name : {"GameInProgress", "Loadout", "GameOver", "Win"}) {
            auto* state = world.CreateObject(name)->AddComponent<NamedState>();
            state->name = name;
            manager->states.push_back(state);
        }
        object->SetActive(true);
        return manager;
    }
    std::string StateOf(const GameManager* manager) const {
        return manager->CurrentState ? manager->CurrentState->GetName() : "-";
    }

    engine::Input& Input() { return engine::Input::Of(world); }
    void Frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    engine::ActiveWorld inUse{world};
};

}  // namespace runner_testing
