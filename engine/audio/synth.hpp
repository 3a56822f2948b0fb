// Synth: the building blocks every sound of the game is made from at start-up,
// and a few recipes that return finished clips. Everything works on mono float
// buffers at Synth::kSampleRate and is deterministic: noise takes its own seed
// and never touches the shared random generator, so a sound comes out the
// same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw };

// The pitch of an oscillator over its length.
struct Pitch {
    float startHz = 440.0f;
    float endHz = 440.0f;           // glides exponentially from startHz over the whole length
    float vibratoHz = 0.0f;         // rate of the vibrato, cycles per second
    float vibratoSemitones = 0.0f;  // vibrato depth, semitones either side
};

// Attack, decay and release in seconds; sustain is a level in [0, 1]. The
// release always ends on the buffer's last sample.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.6f;
    float release = 0.2f;
};

namespace Synth {

inline constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
using Buffer = std::vector<float>;

// Number of samples in a duration (seconds, negative counts as 0).
std::size_t SampleCount(float seconds);
// Frequency of a MIDI note number in Hz (69 is A4, 440 Hz).
float NoteHz(float midiNote);

// --- Generators -------------------------------------------------------------

// Silence, seconds long.
Buffer Silence(float seconds);
// A full-scale wave at a fixed frequency (Hz), seconds long. Every wave starts at phase 0.
Buffer Oscillator(Wave wave, float hz, float seconds);
// A full-scale wave whose frequency glides and wobbles as pitch says, seconds long.
Buffer Oscillator(Wave wave, const Pitch& pitch, float seconds);
// White noise in [-1, 1), seconds long; the same seed gives the same noise.
Buffer Noise(float seconds, std::uint32_t seed);

// --- Envelopes (in place) ---------------------------------------------------

// Shapes the buffer by an ADSR envelope: 0 at the first sample, 0 at the last.
// Segments longer than the buffer are shortened in proportion.
void ApplyAdsr(Buffer& buffer, const Adsr& adsr);
// A linear attack (seconds) then a decay to exactly 0 at the last sample;
// curve 1 is a straight line, larger values fall away faster (percussive).
void ApplyAttackDecay(Buffer& buffer, float attackSeconds, float curve = 3.0f);
// Ramps the first seconds up from 0.
void FadeIn(Buffer& buffer, float seconds);
// Ramps the last seconds down to exactly 0 at the last sample.
void FadeOut(Buffer& buffer, float seconds);

// --- Filters (in place) -----------------------------------------------------

// One-pole low-pass at cutoffHz.
void LowPass(Buffer& buffer, float cutoffHz);
// One-pole low-pass whose cutoff glides exponentially from startHz to endHz.
void LowPass(Buffer& buffer, float startHz, float endHz);
// One-pole high-pass at cutoffHz.
void HighPass(Buffer& buffer, float cutoffHz);
// One-pole high-pass whose cutoff glides exponentially from startHz to endHz.
void HighPass(Buffer& buffer, float startHz, float endHz);
// Two-pole band-pass around centreHz with quality q (higher is narrower), gain 1 at the centre.
void BandPass(Buffer& buffer, float centreHz, float q);

// --- Level (in place) -------------------------------------------------------

// Multiplies every sample by gain.
void Gain(Buffer& buffer, float gain);
// Saturates smoothly (tanh of drive times the sample): the result always stays inside (-1, 1).
void SoftClip(Buffer& buffer, float drive = 1.0f);
// Scales so the largest absolute sample is peak (clamped to [0, 1]); a silent buffer stays silent.
void Normalize(Buffer& buffer, float peak);

// --- Combining --------------------------------------------------------------

// Adds source times gain into target starting offsetSeconds in, growing target as needed.
void MixInto(Buffer& target, const Buffer& source, float offsetSeconds, float gain = 1.0f);
// Adds source times gain into a loop of fixed length; whatever runs past the end
// wraps round to the start, so the loop plays on without a seam.
void MixIntoLooped(Buffer& loop, const Buffer& source, float offsetSeconds, float gain = 1.0f);

// --- Recipes: finished clips --------------------------------------------------

// One note at hz for seconds with a soft attack and release, normalised to peak.
AudioClip Tone(std::string name, Wave wave, float hz, float seconds, float peak = 0.8f);
// One note gliding exponentially from startHz to endHz over seconds, normalised to peak.
AudioClip Sweep(std::string name, Wave wave, float startHz, float endHz, float seconds, float peak = 0.8f);
// The notes (Hz) one after another, noteSeconds each; the last one rings twice as
// long. Length is (notes + 1) * noteSeconds.
AudioClip Arpeggio(std::string name, Wave wave, std::span<const float> notesHz, float noteSeconds,
                   float peak = 0.8f);
// A burst of noise low-passed at lowPassHz, sharp attack and falling tail, seconds long.
AudioClip NoiseBurst(std::string name, float seconds, float lowPassHz, std::uint32_t seed, float peak = 0.8f);
// A short tick (0.05 s): a ringing blip at hz over a touch of noise.
AudioClip Click(std::string name, float hz, std::uint32_t seed, float peak = 0.8f);
// A bell: a fundamental at hz with inharmonic partials that die away faster, seconds long.
AudioClip Chime(std::string name, float hz, float seconds, float peak = 0.8f);

}  // namespace Synth
}  // namespace engine
