// BendVirtualExtension: the small animations of ropes, scissors and props:
// bending a deformer's factor over time, popping an object in from zero scale
// and shrinking it away. Each starts its tweens and returns at once.
#pragma once

#include "engine/tween/curve.hpp"
#include "engine/tween/ease.hpp"

namespace engine {
class CurveDeformer;
class Transform;
}  // namespace engine

struct BendVirtualExtension {
    // After `delay` s, tweens the deformer's factor from start to end over bendTime s, with the curve as ease.
    static void Bend(engine::CurveDeformer& deformer, float bendTime, float start, float end, float delay,
                     const engine::Curve& ease);
    // The same with a named ease.
    static void Bend(engine::CurveDeformer& deformer, float bendTime, float start, float end, float delay,
                     engine::Ease ease);
    // Pops the object in from zero scale to its current scale over bounceTime s; with
    // randomDelay, after a wait drawn between 0.25 x delay and delay.
    static void Bounce(engine::Transform& targetTransform, float bounceTime = 0.1f, bool randomDelay = false,
                       float delay = 0.1f);
    // Shrinks the object to zero over bounceTime s after delay s; then restores its
    // scale, deactivates it and, with destroy, destroys it at once.
    static void CloseBounce(engine::Transform& targetTransform, float bounceTime = 0.1f, bool destroy = false,
                            float delay = 0.0f);
};
