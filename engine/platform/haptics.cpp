#include "engine/platform/haptics.hpp"

#include "engine/core/log.hpp"

namespace engine {

namespace {
bool g_enabled = true;
std::vector<HapticType> g_impacts;
}  // namespace

void Haptics::PlayLight() { Play(HapticType::Light); }

void Haptics::PlayMedium() { Play(HapticType::Medium); }

void Haptics::PlayHeavy() { Play(HapticType::Heavy); }

void Haptics::Play(HapticType type) {
    if (!g_enabled) return;
    if (g_impacts.size() >= kKeptImpacts)  // the older half goes; the list's room stays as it is
        g_impacts.erase(g_impacts.begin(), g_impacts.begin() + static_cast<std::ptrdiff_t>(kKeptImpacts / 2));
    g_impacts.push_back(type);
    switch (type) {
        case HapticType::Light: Log::Trace("haptic light"); break;
        case HapticType::Medium: Log::Trace("haptic medium"); break;
        case HapticType::Heavy: Log::Trace("haptic heavy"); break;
    }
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
