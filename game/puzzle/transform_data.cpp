/*
 * Saves a transform's local pose and tweens it back, with three tweens running side by side.
 */
#include "game/puzzle/transform_data.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

void Extensions::Save(engine::Transform& transform, TransformData& data) {
    data.initialPosition = transform.LocalPosition();
    data.initialRotation = transform.LocalRotation();
    data.initialScale = transform.LocalScale();
}

void Extensions::ResetTransform(engine::Transform& transform, const TransformData& data, float t,
                                std::function<void()> action) {
    // The saved local position serves as a world target here; the two agree for a parentless
    // transform, as Scissor makes itself in Awake.
    engine::Tweens::Move(transform, data.initialPosition, t);
    engine::Tweens::LocalRotate(transform, data.initialRotation, t);
    // Only this tween carries the action; all three share the length t.
    engine::Tweens::Scale(transform, data.initialScale, t).OnComplete(std::move(action));
}
