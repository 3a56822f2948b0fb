/*
 * Hands the scene's widgets to the shared ScoreManager once, on waking, then polls its coin count
 * and rewrites the label only when the number differs.
 */
#include "game/runner/coin_counter.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/rewards/score_manager.hpp"

using Halvane::Scripts::Managers::ScoreManager;

void CoinCounter::Awake() {
    ScoreManager* score = ScoreManager::Instance();
    if (!score) return;
    score->_currentLevelCoinText = Label;
    score->CoinPosition = CoinPosition;
    score->MainCanvas = MainCanvas;
    score->CoinSpawner = IconSpawner;
}

void CoinCounter::Update() {
    const ScoreManager* score = ScoreManager::Instance();
    engine::TextLabel* label = Label.Get();
    // _shown starts at -1, so a count of 0 is still written once.
    if (!score || !label || score->GetCurrentCoin() == _shown) return;
    _shown = score->GetCurrentCoin();
    label->SetText(std::to_string(_shown));
    if (engine::Log::Tracing()) engine::Log::Trace("caption " + label->Object()->Name() + " " + label->text);
}
