// RunnerWinState: the finish line, "Win". The coins of the run are banked into
// the player record and saved the moment the screen opens (a crash on the win
// screen loses nothing); the screen says how many, and "Back" returns to the
// main scene.
#pragma once

#include <string>

#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class RunnerWinState : public GameManager::GameState {
public:
    engine::Ref<engine::TextLabel> CoinsText;  // "+N COINS"
    std::string BackScene = "scenes/Main.json";  // below the assets folder

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Win; }

    // The back button: to the main scene, at the end of this frame.
    void Back();
    int Banked() const { return _banked; }

    template <class B> static void Reflect(B& t) {
        t.Field("CoinsText", &RunnerWinState::CoinsText);
        t.Field("BackScene", &RunnerWinState::BackScene);
        t.Operation("Back", &RunnerWinState::Back);
    }

private:
    int _banked = 0;
};
