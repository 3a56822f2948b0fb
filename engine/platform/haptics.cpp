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
