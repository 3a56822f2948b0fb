/*
 * Translates eases to and from their names through one table, whose positions must follow the
 * enum's declaration order.
 */
#include "engine/tween/ease.hpp"

namespace engine {

namespace {

constexpr std::array<std::string_view, kAllEases.size()> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact and case-sensitive.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return kAllEases[i];
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative value wraps to a huge index, so the single upper bound check covers it too.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace engine
