#include "game/rewards/score_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/data/data_manager.hpp"

namespace Halvane::Scripts::Managers {

void ScoreManager::AddCoins(int number, engine::Transform* transform) {
    _currentLevelCoin += number;  // counted first, whatever the icon does
    engine::Ref<engine::Transform> where(transform);
    if (const engine::Transform* at = where.Get()) ShowCoinIcon(*at);
}

int ScoreManager::GetCoins() const {
    const DataManager* data = DataManager::Instance();
    return _currentLevelCoin + (data ? data->Coins : 0);
}

void ScoreManager::ShowCoinIcon(const engine::Transform& where) {
    // Without any of its pieces the icon is skipped with one line; the coins are counted already.
    Spawner::Spawner* spawner = CoinSpawner.Get();
    engine::SceneObject* icon = spawner ? spawner->Spawn() : nullptr;
    if (!icon) return engine::Log::Warning("ScoreManager has no coin icon to show", Object());
    auto* rect = dynamic_cast<engine::RectTransform*>(&icon->GetTransform());
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!rect || !camera) {
        if (auto pool = spawner->Pools.front().Pool()) pool->Free(icon);  // back where it came from
        return engine::Log::Warning(!rect ? "ScoreManager's coin icon is not an interface object"
                                          : "ScoreManager has no main camera to place the coin icon",
                                    Object());
    }
    rect->SetParent(MainCanvas.Get(), true);
    rect->SetAsFirstSibling();  // drawn beneath the counter and the other icons
    rect->SetLocalScale(glm::vec3(0.75f));
    rect->SetPosition(camera->WorldToScreenPoint(where.Position()));
    icon->SetActive(true);
}

}  // namespace Halvane::Scripts::Managers
