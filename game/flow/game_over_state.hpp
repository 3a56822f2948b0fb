// GameOverState: the level-failed screen, "GameOver", with a restart control
// that switches straight back to play.
#pragma once

#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class GameOverState : public GameManager::GameState {
public:
    engine::Ref<engine::TextLabel> GameOverText;
    engine::Ref<engine::Button> RestartButton;

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameOver; }

    void Restart();

    template <class B> static void Reflect(B& t) {
        t.Field("GameOverText", &GameOverState::GameOverText);
        t.Field("RestartButton", &GameOverState::RestartButton);
        t.Operation("Restart", &GameOverState::Restart);
    }
};
