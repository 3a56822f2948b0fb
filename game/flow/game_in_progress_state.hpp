// GameInProgressState: the screen state named "GameInProgress".
#pragma once

#include "game/flow/game_manager.hpp"

class GameInProgressState : public GameManager::GameState {
public:
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameInProgress; }

    template <class B> static void Reflect(B&) {}
};
