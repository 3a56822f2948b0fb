// Ease: the named easing functions a tween can run on. Each one maps the
// tween's progress t in [0, 1] to an eased progress that is exactly 0 at t = 0
// and exactly 1 at t = 1. Back and elastic eases overshoot in between.
#pragma once

#include <array>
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
float Evaluate(Ease ease, float t);
// The ease with exactly this name ("OutQuad", "InOutSine", "Linear"); empty when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
// The name of an ease as written in data files ("OutQuad"); empty for a value outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace engine
