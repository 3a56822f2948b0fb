// TweenSlot and the records behind it. Internal to the tween engine
// (tween.cpp and tween_system.cpp); game code holds Tween handles instead.
//
// A frame walks the dense lists in start order: each tween's lane, clock,
// duration, start and end values and output, with its record of rarer state
// beside them; everything a step rarely reads (callbacks, curves, the values of
// colour and transform tweens) sits in TweenExtras, which only the tweens that
// need it have. Float setters sit in chunks of their own, beside the slots, so
// a frame of setter tweens reads them one after the other.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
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
    Waiting,  // in its delay
    Running,  // playing
    Dead,     // ended; its record and extras are released at the end of the next tween update
};

// What a tween writes, which decides how a step writes it.
enum class TweenKind : std::uint8_t {
    FloatPointer,  // a float written in place
    FloatSetter,   // a float through a FloatSetter (none: nothing is written)
    Channel,       // a colour or a transform channel, described by its extras
};

// TweenRecord::flags.
namespace TweenFlag {
inline constexpr std::uint8_t kBound = 1;     // has a target whose end ends the tween
inline constexpr std::uint8_t kCurve = 2;     // eased by the authored curve in its extras
inline constexpr std::uint8_t kOnUpdate = 4;  // has an update callback
inline constexpr std::uint8_t kClamp01 = 8;   // written values stay within 0..1
inline constexpr std::uint8_t kYoyo = 16;     // loops alternate direction
inline constexpr std::uint8_t kInstant = 32;  // no duration: ends (or loops) on every step
// A running value tween without these takes the short step.
inline constexpr std::uint8_t kNeedsFullStep = kCurve | kOnUpdate | kInstant;
}  // namespace TweenFlag

// A tween's lane: how the frame's short step treats it, kept beside its clock
// so a frame reads one small word a tween to know it. Zero: the tween takes the
// full step (waiting, ended, a channel, a curve, an update callback, no
// duration, nothing to write, a clock below zero). Otherwise its ease and how
// it writes, so a run of neighbours in the same lane goes through one loop
// made for that ease.
using TweenLane = std::uint16_t;
namespace TweenLaneBit {
inline constexpr TweenLane kEase = 0x1f;       // the Ease
inline constexpr TweenLane kSetter = 0x20;     // written through a setter, not in place
inline constexpr TweenLane kClamp01 = 0x40;    // written values stay within 0..1
inline constexpr TweenLane kBound = 0x80;      // ends with its target
inline constexpr TweenLane kShort = 0x8000;    // takes the short step: never zero
}  // namespace TweenLaneBit

// What a step rarely reads of one tween, one entry per tween in the dense
// list. What every step reads (the lane, the clock, the duration, the start
// and end values, the leg, where it writes) sits in lists of their own beside
// it, so a frame streams through those alone. No pointer here, so the record
// is the same size whatever the pointer width.
struct TweenRecord {
    TweenState state = TweenState::Waiting;
    TweenKind kind = TweenKind::FloatSetter;
    std::uint8_t ease = static_cast<std::uint8_t>(kDefaultEase);  // an Ease
    std::uint8_t flags = 0;
    std::int32_t loops = 1;            // -1: endless
    std::uint32_t completedLoops = 0;  // parity tells a yoyo's direction
};
static_assert(sizeof(TweenRecord) == 4 + sizeof(std::int32_t) + sizeof(std::uint32_t),
              "the record stays four bytes of state and two counters");

// The parts of a tween a step rarely reads. They never move while the tween
// lives, so a callback runs in place while others are started.
struct TweenExtras {
    std::function<float()> getFloat;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    Curve curve;  // keeps its key storage for the next tween that uses these extras

    // Channel kind: a colour or transform channel. Start and end values: a
    // colour in xyzw, a vector in xyz, a quaternion as (x, y, z, w), Euler angles in xyz.
    TweenChannel channel = TweenChannel::Value;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint8_t axes = kAllAxes;
    Handle transform;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec3 added{0.0f};  // the angles of the axis-add rotation modes (degrees)
    std::vector<glm::vec3> shakePath;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
};

// What a handle names: the slot's generation and where its tween's record is.
struct TweenSlot {
    static constexpr std::uint32_t kNoRecord = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 1;        // bumped when the tween ends; 0 never names a tween
    std::uint32_t record = kNoRecord;    // position in the dense list; kNoRecord while free
    std::uint32_t extras = 0;            // 1 + index of its extras; 0: none
    float delay = 0.0f;                  // seconds (scaled) before it starts
};

}  // namespace engine
