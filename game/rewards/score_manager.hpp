// ScoreManager: the coins earned in the run being played, apart from the coins
// banked in the player record, and a coin icon shown where coins were earned. It
// lives for the whole run of the app, so the count survives reloads until reset.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/framework/persistent_singleton.hpp"
#include "game/framework/spawner.hpp"

namespace Halvane::Scripts::Managers {

class ScoreManager : public PersistentSingleton<ScoreManager> {
public:
    engine::Ref<engine::TextLabel> _currentLevelCoinText;  // the run's coin label (scene data)
    engine::Ref<engine::RectTransform> CoinPosition;       // where the counter sits (scene data)
    engine::Ref<engine::RectTransform> GemImage;
    engine::Ref<engine::RectTransform> MainCanvas;         // coin icons are placed under it
    engine::Ref<Spawner::Spawner> CoinSpawner;             // its pool holds the coin-icon template

    // Adds `number` (any sign) to the run's coins, then shows one coin icon at the
    // screen position of `transform` when one is given.
    void AddCoins(int number, engine::Transform* transform);
    void SetCurrentLevelMultiplier(float multiplier) { _currentLevelMultiplier = multiplier; }
    void MultiplyCoins() {}
    void RefreshText() {}
    // Back to 0; the multiplier stays.
    void ResetCoins() { _currentLevelCoin = 0; }
    int GetCurrentCoin() const { return _currentLevelCoin; }
    // The run's coins plus the banked ones; changes neither.
    int GetCoins() const;
    float CurrentLevelMultiplier() const { return _currentLevelMultiplier; }

    template <class B> static void Reflect(B& t) {
        t.Field("_currentLevelCoinText", &ScoreManager::_currentLevelCoinText);
        t.Field("CoinPosition", &ScoreManager::CoinPosition);
        t.Field("GemImage", &ScoreManager::GemImage);
        t.Field("MainCanvas", &ScoreManager::MainCanvas);
        t.Field("CoinSpawner", &ScoreManager::CoinSpawner);
        t.Operation("ResetCoins", &ScoreManager::ResetCoins);
        t.Operation("MultiplyCoins", &ScoreManager::MultiplyCoins);
        t.Operation("RefreshText", &ScoreManager::RefreshText);
    }

private:
    void ShowCoinIcon(const engine::Transform& where);

    int _currentLevelCoin = 0;
    float _currentLevelMultiplier = 0.0f;
};

}  // namespace Halvane::Scripts::Managers
