/*
 * Banks the run's coins on entry and clears the run's count on exit, so the count stays readable
 * while the screen is up.
 */
#include "game/runner/runner_win_state.hpp"

#include "engine/core/log.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/rewards/score_manager.hpp"

using Halvane::Scripts::Managers::DataManager;
using Halvane::Scripts::Managers::ScoreManager;

void RunnerWinState::Enter(GameState*) {
    Object()->SetActive(true);
    SoundManager::Instance()->PlayWinSound();
    ScoreManager* score = ScoreManager::Instance();
    // Kept in a member because Exit resets the score manager's count; Banked() still answers
    // afterwards. Without a score manager it is 0.
    _banked = score ? score->GetCurrentCoin() : 0;
    if (DataManager* data = DataManager::Instance()) data->AddCoins(_banked, true);
    engine::Log::Trace("banked " + std::to_string(_banked) + " coins");
    if (engine::TextLabel* label = CoinsText.Get()) {
        // Only exactly one coin is singular: 1 gives "+1 COIN", 0 gives "+0 COINS".
        label->SetText("+" + std::to_string(_banked) + (_banked == 1 ? " COIN" : " COINS"));
        engine::Log::Trace("caption " + label->Object()->Name() + " " + label->text);
    }
}

void RunnerWinState::Exit(GameState*) {
    Object()->SetActive(false);
    // Banked: the counter showed them on the win screen, the next run starts from none.
    if (ScoreManager* score = ScoreManager::Instance()) score->ResetCoins();
}
