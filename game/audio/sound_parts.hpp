// SoundParts: the small pieces the game's sound recipes are written with, one
// line per layer of a sound. They sit on the engine's synth and add nothing
// it cannot do; they only keep the recipes short enough to read and tune.
#pragma once

#include <cstdint>

#include "engine/audio/synth.hpp"

namespace game::SoundParts {

using engine::Synth::Buffer;

// A plucked note: attack (seconds) then a decay to silence shaped by curve (1 straight, higher faster).
Buffer Note(engine::Wave wave, float hz, float seconds, float curve = 3.0f, float attack = 0.004f);
// A plucked note whose pitch glides exponentially from fromHz to toHz.
Buffer Glide(engine::Wave wave, float fromHz, float toHz, float seconds, float curve = 2.0f, float attack = 0.004f);
// A held note with its own pitch movement and ADSR envelope.
Buffer Held(engine::Wave wave, const engine::Pitch& pitch, float seconds, const engine::Adsr& adsr);
// A burst of noise kept between lowHz and highHz, percussive like Note.
Buffer Hiss(float seconds, std::uint32_t seed, float lowHz, float highHz, float curve = 3.0f, float attack = 0.002f);
// A small bell at hz ringing for seconds.
Buffer Bell(float hz, float seconds);
// A low body hit: a sine dropping from fromHz to toHz with a quick decay.
Buffer Thump(float fromHz, float toHz, float seconds);
// The buffer low-passed at hz.
Buffer Filtered(Buffer buffer, float lowPassHz);
// Adds part into sound at seconds, times gain.
void Add(Buffer& sound, const Buffer& part, float atSeconds, float gain = 1.0f);
// Adds taps echoes of the sound, each delaySeconds later and feedback times quieter.
void Echo(Buffer& sound, float delaySeconds, float feedback, int taps);
// MIDI note number to Hz (60 is middle C).
float Midi(float note);

// A tiny seeded dice for the scattered grains of a sound (crackles, jingles,
// coin clinks): the same seed gives the same scatter on every run.
class Dice {
public:
    explicit Dice(std::uint32_t seed);
    // A float in [min, max).
    float Range(float min, float max);
    // The next raw 32 bits.
    std::uint32_t Next();

private:
    std::uint32_t _state;
};

}  // namespace game::SoundParts
