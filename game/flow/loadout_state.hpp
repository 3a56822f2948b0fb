// LoadoutState: the screen state named "Loadout".
#pragma once

#include "game/flow/game_manager.hpp"

class LoadoutState : public GameManager::GameState {
public:
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Loadout; }

    template <class B> static void Reflect(B&) {}
};
