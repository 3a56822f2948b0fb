// WinState: the level-complete screen, "Win". Its level-complete step reports
// the level, advances and saves it, forgets the cached template and reloads
// the main scene, which starts the next level.
#pragma once

#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class WinState : public GameManager::GameState {
public:
    engine::Ref<engine::Button> NextLevelButton;
    engine::Ref<engine::TextLabel> LevelComplate;  // the level-complete caption
    engine::Ref<engine::SceneObject> Particle;     // celebration, active while the screen shows

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Win; }

    // The level-complete step (`homescreen` is not used).
    void ShowLeaderboard(bool homescreen);
    // Plays the same level again from the start screen.
    void Restart();
    // Advances the level through the level manager and goes straight back to play.
    void NextLevel();

    template <class B> static void Reflect(B& t) {
        t.Field("NextLevelButton", &WinState::NextLevelButton);
        t.Field("LevelComplate", &WinState::LevelComplate);
        t.Field("Particle", &WinState::Particle);
        t.Operation("ShowLeaderboard", &WinState::ShowLeaderboard);
        t.Operation("Restart", &WinState::Restart);
        t.Operation("NextLevel", &WinState::NextLevel);
    }
};
