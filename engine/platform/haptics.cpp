/*
 * Sends each impact through one function that records it, traces it and asks the browser to
 * vibrate. The on/off flag and the list of impacts are shared by the whole process.
 */
#include "engine/platform/haptics.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/browser.hpp"

namespace engine {

namespace {
constexpr int kLightMilliseconds = 10;
constexpr int kMediumMilliseconds = 25;
constexpr int kHeavyMilliseconds = 45;
bool g_enabled = true;
std::vector<HapticType> g_impacts;
}  // namespace

void Haptics::PlayLight() { Play(HapticType::Light); }

void Haptics::PlayMedium() { Play(HapticType::Medium); }

void Haptics::PlayHeavy() { Play(HapticType::Heavy); }

void Haptics::Play(HapticType type) {
    if (!g_enabled) return;
    // At 512 entries the first 256 are erased and the new one makes 257, so the remaining entries
    // are shifted once in 256 calls, not on each.
    if (g_impacts.size() >= kKeptImpacts)  // the older half goes; the list's room stays as it is
        g_impacts.erase(g_impacts.begin(), g_impacts.begin() + static_cast<std::ptrdiff_t>(kKeptImpacts / 2));
    g_impacts.push_back(type);
    // A phone's light tap, firmer knock and hard thud, as ever longer buzzes.
    switch (type) {
        case HapticType::Light:
            Log::Trace("haptic light");
            Browser::Vibrate(kLightMilliseconds);
            break;
        case HapticType::Medium:
            Log::Trace("haptic medium");
            Browser::Vibrate(kMediumMilliseconds);
            break;
        case HapticType::Heavy:
            Log::Trace("haptic heavy");
            Browser::Vibrate(kHeavyMilliseconds);
            break;
    }
}

// Impacts already recorded stay in the list when this turns haptics off.
void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }

bool Haptics::Enabled() { return g_enabled; }

// This is the live list, so a later Play, ClearImpacts or Reset changes what the caller holds.
const std::vector<HapticType>& Haptics::Impacts() { return g_impacts; }

void Haptics::ClearImpacts() { g_impacts.clear(); }

void Haptics::Reset() {
    g_enabled = true;
    g_impacts.clear();
}

}  // namespace engine
