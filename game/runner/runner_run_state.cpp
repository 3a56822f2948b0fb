#include "game/runner/runner_run_state.hpp"

#include "game/runner/worn_set.hpp"

void RunnerRunState::Enter(GameState*) {
    Object()->SetActive(true);
    for (const auto& mover : Movers)
        if (auto* m = mover.Get()) m->SetEnabled(true);
    if (Runner* player = Player.Get()) {
        if (auto* controller = player->Controller.Get()) controller->SetEnabled(true);
        if (auto* worn = player->GetComponent<WornSet>()) worn->RememberRunStart();
    }
}

void RunnerRunState::Exit(GameState* to) {
    Object()->SetActive(false);
    for (const auto& mover : Movers)
        if (auto* m = mover.Get()) m->SetEnabled(false);
    // A fall has stopped the controller already and lets physics take the runner down;
    // past the finish the runner runs out and stops itself.
    if (to && (to->GetName() == GameStateName::GameOver || to->GetName() == GameStateName::Win)) return;
    if (Runner* player = Player.Get())
        if (auto* controller = player->Controller.Get()) controller->SetEnabled(false);
}
