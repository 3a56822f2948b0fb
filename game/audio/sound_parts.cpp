/*
 * Builds sample buffers by running a synth source, an oscillator or noise, through filters and a
 * volume envelope. The results are layered with Add and repeated with Echo, both of which change
 * the target buffer in place. Dice supplies repeatable scatter from a seed.
 */
#include "game/audio/sound_parts.hpp"

#include <utility>

namespace game::SoundParts {

namespace Synth = engine::Synth;
using engine::Adsr;
using engine::Pitch;
using engine::Wave;

Buffer Note(Wave wave, float hz, float seconds, float curve, float attack) {
    Buffer note = Synth::Oscillator(wave, hz, seconds);
    Synth::ApplyAttackDecay(note, attack, curve);
    return note;
}

Buffer Glide(Wave wave, float fromHz, float toHz, float seconds, float curve, float attack) {
    Buffer note = Synth::Oscillator(wave, Pitch{fromHz, toHz}, seconds);
    Synth::ApplyAttackDecay(note, attack, curve);
    return note;
}

Buffer Held(Wave wave, const Pitch& pitch, float seconds, const Adsr& adsr) {
    Buffer note = Synth::Oscillator(wave, pitch, seconds);
    Synth::ApplyAdsr(note, adsr);
    return note;
}

Buffer Hiss(float seconds, std::uint32_t seed, float lowHz, float highHz, float curve, float attack) {
    Buffer noise = Synth::Noise(seconds, seed);
    Synth::HighPass(noise, lowHz);
    Synth::LowPass(noise, highHz);
    Synth::ApplyAttackDecay(noise, attack, curve);
    return noise;
}

Buffer Bell(float hz, float seconds) {
    return Synth::Chime("", hz, seconds, 1.0f).Samples();
}

Buffer Thump(float fromHz, float toHz, float seconds) {
    return Glide(Wave::Sine, fromHz, toHz, seconds, 3.0f, 0.002f);
}

// The buffer is taken by value, so the caller's samples stay unfiltered.
Buffer Filtered(Buffer buffer, float lowPassHz) {
    Synth::LowPass(buffer, lowPassHz);
    return buffer;
}

void Add(Buffer& sound, const Buffer& part, float atSeconds, float gain) {
    Synth::MixInto(sound, part, atSeconds, gain);
}

void Echo(Buffer& sound, float delaySeconds, float feedback, int taps) {
    // Echoes are taken from this copy, so they repeat the original and not earlier echoes. With
    // feedback 0.5, delay 0.1 and 3 taps, gains are 0.5, 0.25 and 0.125 at 0.1, 0.2 and 0.3 s.
    const Buffer dry = sound;
    float gain = 1.0f;
    for (int tap = 1; tap <= taps; ++tap) {
        gain *= feedback;
        Synth::MixInto(sound, dry, delaySeconds * static_cast<float>(tap), gain);
    }
}

float Midi(float note) { return Synth::NoteHz(note); }

Dice::Dice(std::uint32_t seed) : _state(seed * 747796405u + 2891336453u) {
    // Zero would stay zero through the shifts and XORs of Next.
    if (_state == 0) _state = 1;
}

std::uint32_t Dice::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float Dice::Range(float min, float max) {
    // Keeps the top 24 bits, which a float holds exactly, so unit stays below 1.
    const float unit = static_cast<float>(Next() >> 8) / 16777216.0f;
    return min + (max - min) * unit;
}

}  // namespace game::SoundParts
