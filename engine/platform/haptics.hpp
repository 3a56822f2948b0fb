// The haptics service: short impacts felt through the phone, light, medium or heavy.
// The desktop build has no motor, so it records each impact (for tests) and traces
// it ("# haptic light", "# haptic medium", "# haptic heavy"); in a web page it also
// buzzes through the browser's vibration, where there is one.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class HapticType { Light, Medium, Heavy };

class Haptics {
public:
    // A light impact, when haptics are on.
    static void PlayLight();
    // A medium impact, when haptics are on.
    static void PlayMedium();
    // A heavy impact, when haptics are on.
    static void PlayHeavy();
    // Any impact, when haptics are on.
    static void Play(HapticType type);

    // Turns haptics on or off (on at start); while off, impacts do nothing at all.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // The impacts played since the last clear, in order; a long game keeps only the latest
    // (at least kKeptImpacts / 2 of them), so the record never grows with the play.
    static constexpr std::size_t kKeptImpacts = 512;
    static const std::vector<HapticType>& Impacts();
    static void ClearImpacts();
    // On again, nothing recorded: for tests and a new run.
    static void Reset();
};

}  // namespace engine
