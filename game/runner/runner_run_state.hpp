// RunnerRunState: the run itself, "GameInProgress". Entering it sets the
// runner going (its movement starts after the controller's delay the first
// time) and the stage's movers (the carts) rolling; leaving it stops the movers,
// and, for anything but a fall, the runner where it is.
#pragma once

#include <vector>

#include "game/flow/game_manager.hpp"
#include "game/framework/auto_mover.hpp"
#include "game/runner/runner.hpp"

class RunnerRunState : public GameManager::GameState {
public:
    engine::Ref<Runner> Player;
    std::vector<engine::Ref<Halvane::Scripts::Helpers::AutoMover>> Movers;  // still until the run is on

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameInProgress; }

    template <class B> static void Reflect(B& t) {
        t.Field("Player", &RunnerRunState::Player);
        t.Field("Movers", &RunnerRunState::Movers);
    }
};
