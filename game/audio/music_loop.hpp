// MusicLoop: Bobbin's background music, a gentle four-bar tune in C major
// (C, A minor, F, G) for a soft pad, a round bass, bell melody and a shaker.
// Every note is mixed into a loop of fixed length, wrapping round past the end,
// so the last sample runs straight into the first and the loop has no seam.
#pragma once

#include "engine/audio/synth.hpp"

namespace game::MusicLoop {

inline constexpr float kBeatsPerMinute = 100.0f;
inline constexpr int kBeats = 16;  // four bars of four

// Seconds per beat.
float BeatSeconds();
// The loop's length in seconds.
float Length();
// The loop's samples, peak 0.7.
engine::Synth::Buffer Make();

}  // namespace game::MusicLoop
