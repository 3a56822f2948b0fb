// RunnerRunState: the run itself, "GameInProgress". Entering it sets the
// runner going (its movement starts after the controller's delay the first
// time); leaving it for anything but a fall stops the runner where it is.
#pragma once

#include "game/flow/game_manager.hpp"
#include "game/runner/runner.hpp"

class RunnerRunState : public GameManager::GameState {
public:
    engine::Ref<Runner> Player;

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameInProgress; }

    template <class B> static void Reflect(B& t) { t.Field("Player", &RunnerRunState::Player); }
};
