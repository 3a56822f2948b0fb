// WinState: the level-complete screen, "Win". Its level-complete step reports
// the level, advances and saves it, forgets the cached template and reloads
// the main scene, which starts the next level.
//
// A win earns coins (WinCoins: 10, and 2 more for each level up to the 25th): CoinsText
// counts them up from "+0" over kCountUpSeconds as the screen opens, so the player sees
// what the level earned, and they are banked into the player record with the level's
// advance (NEXT), once.
#pragma once

#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class WinState : public GameManager::GameState {
public:
    engine::Ref<engine::Button> NextLevelButton;
    engine::Ref<engine::TextLabel> LevelComplate;  // the level-complete caption
    engine::Ref<engine::SceneObject> Particle;     // celebration, active while the screen shows
    engine::Ref<engine::TextLabel> CoinsText;      // the coins the win banked, counted up ("+12")

    static constexpr int kWinCoinsBase = 10;
    static constexpr int kWinCoinsPerLevel = 2;
    static constexpr int kWinCoinsLevelCap = 25;   // levels past it earn what it earns
    static constexpr float kCountUpSeconds = 0.8f;

    // The coins a win of the level banks.
    static int WinCoins(int level);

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
        t.Field("CoinsText", &WinState::CoinsText);
        t.Operation("ShowLeaderboard", &WinState::ShowLeaderboard);
        t.Operation("Restart", &WinState::Restart);
        t.Operation("NextLevel", &WinState::NextLevel);
    }

private:
    engine::Routine CountUp(int coins);
    void BankWinCoins();

    bool _banked = false;
};
