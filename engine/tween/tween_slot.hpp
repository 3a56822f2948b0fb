// TweenSlot: the pool's record of one tween. Internal to the tween engine
// (tween.cpp and tween_system.cpp); game code holds Tween handles instead.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_spec.hpp"

namespace engine {

enum class TweenState : std::uint8_t {
    Free,     // on the free list
    Waiting,  // in its delay
    Running,  // playing
    Dead,     // ended; its callbacks are released at the end of the next tween update
};

struct TweenSlot {
    // The timeline, read every frame.
    std::uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenChannel channel = TweenChannel::Value;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint8_t axes = kAllAxes;
    bool useCurve = false;
    bool clamp01 = false;
    Ease ease = kDefaultEase;
    int loops = 1;                     // -1: endless
    std::uint32_t completedLoops = 0;  // parity tells a yoyo's direction
    float duration = 0.0f;             // seconds of one loop
    float delay = 0.0f;
    float elapsed = 0.0f;              // seconds into the delay, then into the current loop
    Handle target;                     // empty: unbound
    Handle transform;                  // the transform of transform channels

    // Start and end values: a float in x, a colour in xyzw, a vector in xyz,
    // a quaternion as (x, y, z, w), Euler angles in xyz.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec3 added{0.0f};  // the angles of the axis-add rotation modes (degrees)

    // Set at creation, released when the slot is freed. The ones called every
    // frame sit next to the timeline, so a step touches fewer cache lines.
    std::function<void(float)> setFloat;
    std::function<void()> onUpdate;
    std::function<float()> getFloat;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::function<void()> onComplete;
    Curve curve;
    std::vector<glm::vec3> shakePath;

    bool Live() const { return state == TweenState::Waiting || state == TweenState::Running; }
};

}  // namespace engine
