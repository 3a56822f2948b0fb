/*
 * Presents a finished level and moves the player on. Enter starts the celebration and a count-up
 * that is display only; the coins reach the player record through BankWinCoins. ShowLeaderboard
 * and NextLevel both call it before the level advances, whereas Restart reloads the scene without
 * banking. _banked, cleared on each Enter, limits a showing of the screen to one payment.
 */
#include "game/flow/win_state.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/publisher.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/level_manager.hpp"

using Halvane::Scripts::Managers::DataManager;

void WinState::Enter(GameState*) {
    if (Particle) Particle->SetActive(true);
    SoundManager::Instance()->PlayWinSound();
    if (NextLevelButton) NextLevelButton->Object()->SetActive(true);
    // The level just completed: the counter has not advanced yet.
    if (LevelComplate) {
        LevelComplate->SetText("LEVEL " + std::to_string(DataManager::Instance()->Level) + "\nCOMPLETED!");
        engine::Log::Trace("caption LEVEL " + std::to_string(DataManager::Instance()->Level) + "\\nCOMPLETED!");
    }
    Object()->SetActive(true);
    _banked = false;
    StartRoutine(CountUp(WinCoins(DataManager::Instance()->Level)));
}

void WinState::BankWinCoins() {
    // With the level's advance: a game closed on this screen plays the level again, and
    // its win banks them then, once.
    if (_banked) return;
    _banked = true;
    DataManager* data = DataManager::Instance();
    // The amount depends on the current Level, so banking has to precede the advance: a win on
    // level 5 pays 20, but read after moving to level 6 it would be 22.
    const int coins = WinCoins(data->Level);
    data->AddCoins(coins, false);
    engine::Log::Trace("win coins +" + std::to_string(coins) + ", " + std::to_string(data->Coins) + " banked");
}

int WinState::WinCoins(int level) {
    // The clamp bounds the reward at both ends: level 0 counts as 1 and pays 12, level 30 counts
    // as 25 and pays 60.
    return kWinCoinsBase + kWinCoinsPerLevel * std::clamp(level, 1, kWinCoinsLevelCap);
}

engine::Routine WinState::CountUp(int coins) {
    engine::TextLabel* label = CoinsText.Get();
    if (!label) co_return;
    label->SetText("+0");
    for (float shown = 0.0f; shown < kCountUpSeconds;) {
        co_await engine::NextFrame{};
        shown += engine::Time::deltaTime();
        // Capped at 1 so a long last frame still ends on the exact total: with 20 coins, 0.4 s
        // shows "+10" and 0.9 s shows "+20".
        const float share = std::min(shown / kCountUpSeconds, 1.0f);
        // Fetched again after each wait, because the label may have gone while the routine was
        // suspended.
        if (engine::TextLabel* text = CoinsText.Get())
            text->SetText("+" + std::to_string(static_cast<int>(std::lround(share * static_cast<float>(coins)))));
    }
    if (engine::TextLabel* text = CoinsText.Get())
        engine::Log::Trace("caption " + text->Object()->Name() + " " + text->text);
}

void WinState::Exit(GameState*) {
    if (Particle) Particle->SetActive(false);
    Object()->SetActive(false);
}

void WinState::ShowLeaderboard(bool) {
    DataManager* data = DataManager::Instance();
    // Reported before the advance below, so the number is that of the level just won.
    engine::Publisher::LevelCompleted(data->Level);
    BankWinCoins();
    data->Level = DataManager::LevelAfter(data->Level);
    data->SaveData();
    SoundManager::Instance()->LastLevel = -1;
    if (NextLevelButton) NextLevelButton->Object()->SetActive(false);
    GetWorld().ReloadMainScene();
}

void WinState::Restart() { GetWorld().ReloadMainScene(); }

void WinState::NextLevel() {
    engine::Time::SetTimeScale(1.0f);
    BankWinCoins();  // saved with the level the level manager advances
    if (LevelManager* levels = LevelManager::Instance()) levels->NextLevel();
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::GameInProgress);
}
