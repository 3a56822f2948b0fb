#include "engine/platform/haptics.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/browser.hpp"

namespace engine {

namespace {
constexpr int kLightMilliseconds = 10;
constexpr int kMediumMilliseconds = 25;
bool g_enabled = true;
std::vector<HapticType> g_impacts;
}  // namespace

void Haptics::PlayLight() { Play(HapticType::Light); }

void Haptics::PlayMedium() { Play(HapticType::Medium); }

void Haptics::Play(HapticType type) {
    if (!g_enabled) return;
    g_impacts.push_back(type);
    Log::Trace(type == HapticType::Light ? "haptic light" : "haptic medium");
    // A phone's light tap and firmer knock, as short and shorter buzzes.
    Browser::Vibrate(type == HapticType::Light ? kLightMilliseconds : kMediumMilliseconds);
}

void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }

bool Haptics::Enabled() { return g_enabled; }

const std::vector<HapticType>& Haptics::Impacts() { return g_impacts; }

void Haptics::ClearImpacts() { g_impacts.clear(); }

void Haptics::Reset() {
    g_enabled = true;
    g_impacts.clear();
}

}  // namespace engine
