// RunnerRunState: the run itself, "GameInProgress". Entering it sets the
// runner going (its movement starts after the controller's delay, on a retry
// too) and the stage's movers (the carts) rolling, and has the runner's worn set
// remember what the run starts in; leaving it stops the movers, and, for
// anything but a fall or the finish (where the runner runs out), the runner where it is.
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
