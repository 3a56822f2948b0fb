#include "game/runner/coin_counter.hpp"

#include <charconv>
#include <string_view>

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
    if (!score || !label || score->GetCurrentCoin() == _shown) return;
    _shown = score->GetCurrentCoin();
    // Formatted here and copied into the label's kept text: no string of its own each time the
    // count goes up, which is often while the player runs through a line of coins.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, _shown);
    label->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    if (engine::Log::Tracing()) engine::Log::Trace("caption " + label->Object()->Name() + " " + label->text);
}
