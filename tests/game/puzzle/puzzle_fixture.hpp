// A headless world with physics, tweens, a win checker, a game manager and its
// four screens, into which tests place the real rope and scissor pieces.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/math/euler.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/flow/game_in_progress_state.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_over_state.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/flow/win_state.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/win_checker.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

class PuzzleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        engine::Random::InitState(3);
        checker = SetUpLevelWorld(world);  // the pieces play in the world a level played headless gets

        engine::SceneObject* holder = world.CreateObject("GameManager");
        holder->SetActive(false);
        manager = holder->AddComponent<GameManager>();
        AddState<LoadoutState>("Loadout");
        AddState<GameInProgressState>("GameInProgress");
        AddState<WinState>("Win");
        AddState<GameOverState>("GameOver");
        holder->SetActive(true);
    }

    template <class S> void AddState(const char* name) {
        engine::SceneObject* screen = world.CreateObject(name);
        screen->SetActive(false);
        manager->states.emplace_back(screen->AddComponent<S>());
    }

    engine::SceneObject* Piece(const char* name, glm::vec3 position, float yaw = 0.0f) {
        engine::SceneObject* original = engine::Resources::LoadTemplate(world, name);
        EXPECT_NE(original, nullptr) << name;
        return world.Instantiate(*original, position, engine::QuatFromEuler({0.0f, yaw, 0.0f}));
    }

    Rope* MakeRope(InGameColors color, glm::vec3 position) {
        Rope* rope = Piece("Pieces/Rope", position)->GetComponent<Rope>();
        rope->color = color;
        return rope;
    }

    Scissor* MakeScissor(InGameColors color, glm::vec3 position, float yaw = 0.0f) {
        Scissor* scissor = Piece("Pieces/Scissor", position, yaw)->GetComponent<Scissor>();
        scissor->color = color;
        return scissor;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Lets the pieces pop in (their Bounce waits up to 0.3 s, then grows for 0.1 s).
    void Settle() { Seconds(0.5f); }

    std::string CurrentStateName() const { return manager->CurrentState ? manager->CurrentState->GetName() : ""; }

    testing_support::ScopedLayerNames layers;
    // The pieces' sounds ask for the sound settings, which a first ask saves: into a folder of the test's own.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    WinChecker* checker = nullptr;
    GameManager* manager = nullptr;
};
