#include "game/rewards/free_coins.hpp"

#include <chrono>
#include <cstdio>

#include "engine/core/log.hpp"
#include "game/data/daily_reward_manager.hpp"
#include "game/data/data_manager.hpp"

namespace Halvane::Scripts::Rewards {

using Managers::DailyRewardManager;
using Managers::DataManager;

std::string FreeCoins::FormatTimeLeft(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void FreeCoins::OnEnable() {
    // No readable time (a first start, or a damaged entry) would keep the wait at a whole
    // interval for ever: store one, so the countdown runs from now.
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    if (rewards && !rewards->StoredRewardTime()) rewards->ResetNextRewardTime();  // (a damaged entry is said once)
    _shownOnce = false;
    Update();
}

void FreeCoins::Update() {
    const DailyRewardManager* rewards = DailyRewardManager::Instance();
    const DataManager* data = DataManager::Instance();
    if (!rewards || !data) return;
    // One reading of the stored time serves both the button and the countdown.
    const DailyRewardManager::Ticks left = rewards->TimeUntilReward();
    const bool ready = left <= DailyRewardManager::Ticks::zero();
    const bool first = !_shownOnce;
    if (first || ready != _shownReady) {
        if (engine::SceneObject* button = ClaimButton.Get()) button->SetActive(ready);
        if (TimeLeftText) TimeLeftText->Object()->SetActive(!ready);
        engine::Log::Trace(ready ? "free coins ready" : "free coins waiting");
        _shownReady = ready;
        _shownOnce = true;
    }
    if (!ready) {
        // Counted down in whole seconds, rounded up: "0:00:00" only as the reward arrives.
        Show(TimeLeftText.Get(), kWaitText + FormatTimeLeft(std::chrono::ceil<std::chrono::seconds>(left).count()),
             first);
    }
    Show(CoinsText.Get(), std::to_string(data->Coins), first);
}

void FreeCoins::Claim() {
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!rewards || !data || !rewards->CanRewardNow()) return;  // a tap on its way out
    const int reward = rewards->GetRandomReward();
    data->AddCoins(reward, true);
    rewards->ResetNextRewardTime();
    engine::Log::Trace("free coins +" + std::to_string(reward));
    engine::Log::Info("Free coins: +" + std::to_string(reward));
    Update();
}

void FreeCoins::Show(engine::TextLabel* label, const std::string& text, bool always) {
    if (!label || (label->text == text && !always)) return;
    label->SetText(text);
    engine::Log::Trace("caption " + label->Object()->Name() + " " + text);
}

}  // namespace Halvane::Scripts::Rewards
