// WinState: the screen state named "Win".
#pragma once

#include "game/flow/game_manager.hpp"

class WinState : public GameManager::GameState {
public:
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Win; }

    template <class B> static void Reflect(B&) {}
};
