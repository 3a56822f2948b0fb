/*
 * Runs one flight per activation: a negative _elapsed makes the first update record position and
 * scale, and later updates interpolate from them until Land.
 */
#include "game/runner/coin_icon_flight.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/rewards/score_manager.hpp"

using Halvane::Scripts::Managers::ScoreManager;

void CoinIconFlight::Update() {
    engine::Transform& transform = GetTransform();
    engine::Graphic* look = Look ? Look.Get() : GetComponent<engine::Graphic>();
    if (_elapsed < 0.0f) {
        _elapsed = 0.0f;
        _from = transform.Position();
        _scale = transform.LocalScale();
        if (look) look->SetAlpha(1.0f);
        return;
    }
    _elapsed += engine::Time::deltaTime();
    const float t = std::clamp(_elapsed / Seconds, 0.0f, 1.0f);
    // With Seconds at 0.6, 0.3 seconds in gives t = 0.5 and eased = 0.75: three quarters of the
    // way there, with alpha still 0.75.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quick start, soft landing
    const ScoreManager* score = ScoreManager::Instance();
    // Read anew each frame, so a counter that moves is followed; without one the icon shrinks and
    // fades where it started.
    const engine::RectTransform* counter = score ? score->CoinPosition.Get() : nullptr;
    const glm::vec3 to = counter ? counter->Position() : _from;
    transform.SetPosition(glm::mix(_from, to, eased));
    transform.SetLocalScale(_scale * glm::mix(1.0f, EndScale, eased));
    if (look) look->SetAlpha(1.0f - t * t);
    if (t >= 1.0f) Land();
}

void CoinIconFlight::Land() {
    if (auto* poolable = GetComponent<Halvane::Scripts::Pooling::PoolableObject>()) poolable->Destroy();
    else Object()->SetActive(false);
}
