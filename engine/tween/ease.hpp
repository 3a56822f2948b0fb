// Ease: the named easing functions a tween can run on. Each one maps the
// tween's progress t in [0, 1] to an eased progress that is exactly 0 at t = 0
// and exactly 1 at t = 1. Back and elastic eases overshoot in between.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease a tween gets when none is asked for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Every ease, in declaration order (for tables, menus and data checks).
inline constexpr std::array<Ease, 31> kAllEases = {
    Ease::Linear,
    Ease::InSine, Ease::OutSine, Ease::InOutSine,
    Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
    Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
    Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
    Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
    Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    Ease::InBack, Ease::OutBack, Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

// Eased progress for progress t (unitless, clamped to [0, 1]; NaN counts as 0).
// Inline, so the tween engine's step compiles the switch into its loop.
inline float Evaluate(Ease ease, float t);
// The ease with exactly this name ("OutQuad", "InOutSine", "Linear"); empty when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
// The name of an ease as written in data files ("OutQuad"); empty for a value outside the enum.
std::string_view EaseName(Ease ease);

// ---- The curves, inline for the tween engine's step

namespace ease_curves {

constexpr float kPi = std::numbers::pi_v<float>;
// The overshoot of the back eases; the in-out form scales it by 1.525 so the
// overshoot of each half looks like the one-sided eases, as Penner's do.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Elastic periods, in units of the tween's duration.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// The power eases share one shape: t^n in, mirrored out, and two halves in-out.
inline float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
inline float OutPower(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
inline float InOutPower(float t, int n) {
    const float p = static_cast<float>(n);
    if (t < 0.5f) return std::pow(2.0f, p - 1.0f) * std::pow(t, p);
    return 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

inline float OutBounce(float t) {
    // Four parabolic hops, each lower than the one before.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float InElastic(float t, float period) {
    const float s = period / 4.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * 2.0f * kPi / period);
}

inline float OutElastic(float t, float period) {
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

// The eased value strictly inside (0, 1); the end points are fixed by the caller.
// Always inlined: a tween step would otherwise call it, the dearest part of the step.
[[gnu::always_inline]] inline float Interior(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;

        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);

        // The exponential curves never reach their ends on their own; the caller
        // pins t = 0 and t = 1, as the usual tween libraries do.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f;
            return (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;

        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
            return (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;

        case Ease::InBack: {
            constexpr float c = kBackOvershoot;
            return (c + 1.0f) * t * t * t - c * t * t;
        }
        case Ease::OutBack: {
            constexpr float c = kBackOvershoot;
            const float u = t - 1.0f;
            return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOutOvershoot;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }

        case Ease::InElastic: return InElastic(t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            // Each half is the one-sided elastic on half the time and half the height.
            if (t < 0.5f) return InElastic(2.0f * t, kElasticInOutPeriod) / 2.0f;
            return (OutElastic(2.0f * t - 1.0f, kElasticInOutPeriod) + 1.0f) / 2.0f;

        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
            return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;  // a value outside the enum eases linearly
}

}  // namespace ease_curves

[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
    // A tween must land exactly on its start and end values, whatever the
    // rounding inside the curve, so the end points are fixed here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return ease_curves::Interior(ease, t);
}

}  // namespace engine
