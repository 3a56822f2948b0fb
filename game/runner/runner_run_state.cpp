#include "game/runner/runner_run_state.hpp"

void RunnerRunState::Enter(GameState*) {
    Object()->SetActive(true);
    for (const auto& mover : Movers)
        if (auto* m = mover.Get()) m->SetEnabled(true);
    if (Runner* player = Player.Get())
        if (auto* controller = player->Controller.Get()) controller->SetEnabled(true);
}

void RunnerRunState::Exit(GameState* to) {
    Object()->SetActive(false);
    for (const auto& mover : Movers)
        if (auto* m = mover.Get()) m->SetEnabled(false);
    // A fall has stopped the controller already and lets physics take the runner down.
    if (to && to->GetName() == GameStateName::GameOver) return;
    if (Runner* player = Player.Get())
        if (auto* controller = player->Controller.Get()) controller->SetEnabled(false);
}
