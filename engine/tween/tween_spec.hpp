// TweenSpec: what a new tween animates, filled in by the starters in
// tweens.hpp and handed to TweenSystem::Start. Game code normally calls the
// starters; a new kind of target (a UI opacity, a material value) wraps the
// Value channel with its own getter and setter.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// The value a tween writes.
enum class TweenChannel : std::uint8_t {
    Value,          // a float through a setter
    Color,          // a colour through a setter
    Position,       // world position
    LocalPosition,
    Rotation,       // world rotation
    LocalRotation,
    LocalScale,
    ShakePosition,  // local position, offset along the shake path
    ShakeRotation,  // local rotation, turned by the shake path's angles about its own axes
};

// Axis bits of position and scale channels (MoveX writes only x).
inline constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

struct TweenSpec {
    TweenChannel channel = TweenChannel::Value;
    Ease ease = kDefaultEase;

    // Transform channels: the transform, which also becomes the tween's target.
    Ref<Transform> transform;
    std::uint8_t axes = kAllAxes;
    RotateMode rotateMode = RotateMode::Fast;
    glm::vec3 endVector{0.0f};          // position, scale (world units / factor) or Euler angles (degrees)
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the target of Fast rotations
    // Shakes: offsets (world units or degrees) the shake swings through, in
    // order, over equal parts of the duration; the last one is zero.
    std::vector<glm::vec3> shakePath;

    // Value channel: starts from getFloat() when given, else from startValue.
    float startValue = 0.0f;
    float endValue = 0.0f;
    bool clamp01 = false;  // opacities: written values stay within 0..1 even when the ease overshoots
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;

    // Color channel: starts from getColor() when given, else from startColor.
    Color startColor;
    Color endColor;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
};

}  // namespace engine
