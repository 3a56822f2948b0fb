// GameOverState: the screen state named "GameOver".
#pragma once

#include "game/flow/game_manager.hpp"

class GameOverState : public GameManager::GameState {
public:
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameOver; }

    template <class B> static void Reflect(B&) {}
};
