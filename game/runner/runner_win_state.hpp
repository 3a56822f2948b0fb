// RunnerWinState: the finish line, "Win". The coins of the run are banked into
// the player record and saved the moment the screen opens (a crash on the win
// screen loses nothing); the screen says how many, and the run's counter keeps
// showing them until the screen is left. Its "Back" button opens the main scene
// (a SceneOpener); every run starts its count from nothing.
#pragma once

#include <string>

#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class RunnerWinState : public GameManager::GameState {
public:
    engine::Ref<engine::TextLabel> CoinsText;  // "+N COINS"

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Win; }

    int Banked() const { return _banked; }

    template <class B> static void Reflect(B& t) {
        t.Field("CoinsText", &RunnerWinState::CoinsText);
    }

private:
    int _banked = 0;
};
