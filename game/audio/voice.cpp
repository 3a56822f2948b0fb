/*
 * Builds a phrase of voice-like sound by shaping a saw wave and some noise with three band-pass
 * filters per vowel, and by making consonants from short noise bursts and thumps. Speak walks the
 * syllables with a time cursor in seconds and mixes lead consonant, vowel and tail into one
 * growing buffer. Voiced makes the vowel part, fading between two filtered versions of the same
 * source for a diphthong. Nothing is kept between calls.
 */
#include "game/audio/voice.hpp"

#include <algorithm>

#include "game/audio/sound_parts.hpp"

namespace game::Voice {

namespace Synth = engine::Synth;
using engine::Pitch;
using engine::Wave;
using Synth::Buffer;
using namespace SoundParts;

namespace {

struct Formants {
    float hz[3];
};

// Rough formant frequencies of the five vowels; enough for the ear to hear a vowel.
Formants VowelFormants(char vowel) {
    switch (vowel) {
    case 'e': return {{500.0f, 1800.0f, 2500.0f}};
    case 'i': return {{300.0f, 2250.0f, 3000.0f}};
    case 'o': return {{500.0f, 900.0f, 2400.0f}};
    case 'u': return {{350.0f, 750.0f, 2300.0f}};
    default: return {{800.0f, 1200.0f, 2500.0f}};
    }
}

// Filters three separate copies of the source and sums them, so each band starts from the
// untouched source and not from the previous band's output.
Buffer ShapeVowel(const Buffer& source, char vowel) {
    constexpr float kLevels[3] = {1.0f, 0.6f, 0.3f};
    constexpr float kBandwidths[3] = {90.0f, 120.0f, 180.0f};
    const Formants formants = VowelFormants(vowel);
    Buffer shaped(source.size(), 0.0f);
    for (int f = 0; f < 3; ++f) {
        Buffer band = source;
        // The last argument is centre over bandwidth: the first band of 'a' gets 800 / 90, about
        // 8.9.
        Synth::BandPass(band, formants.hz[f], formants.hz[f] / kBandwidths[f]);
        Add(shaped, band, 0.0f, kLevels[f]);
    }
    return shaped;
}

// A consonant is a short shaped breath; returns an empty buffer for none.
Buffer Consonant(char letter, std::uint32_t seed) {
    switch (letter) {
    case 's': return Hiss(0.07f, seed, 4000.0f, 11000.0f, 1.5f, 0.02f);
    case 'c': return Hiss(0.07f, seed, 1800.0f, 6000.0f, 1.5f, 0.02f);
    case 'f': return Filtered(Hiss(0.06f, seed, 1500.0f, 8000.0f, 1.5f, 0.015f), 6000.0f);
    case 't': return Hiss(0.03f, seed, 2500.0f, 9000.0f, 4.0f, 0.001f);
    case 'k': return Hiss(0.035f, seed, 1200.0f, 4000.0f, 4.0f, 0.001f);
    case 'g': return Hiss(0.025f, seed, 600.0f, 2500.0f, 4.0f, 0.001f);
    case 'h': return Hiss(0.05f, seed, 500.0f, 3000.0f, 1.0f, 0.02f);
    case 'd': {
        Buffer d = Thump(260.0f, 160.0f, 0.025f);
        Add(d, Hiss(0.02f, seed, 1500.0f, 5000.0f, 4.0f, 0.001f), 0.0f, 0.5f);
        return d;
    }
    case 'b': return Thump(180.0f, 100.0f, 0.03f);
    // No letter and an unknown letter end up alike: the buffer has size 0, so Speak's cursor does
    // not move for it.
    default: return {};
    }
}

Buffer Voiced(const Syllable& syllable, const Style& style, std::uint32_t seed) {
    const Pitch pitch{syllable.startHz, syllable.endHz, style.vibratoHz, style.vibratoSemitones};
    Buffer source = Synth::Oscillator(Wave::Saw, pitch, syllable.seconds);
    if (style.breath > 0.0f) Add(source, Synth::Noise(syllable.seconds, seed), 0.0f, style.breath);
    Buffer voiced = ShapeVowel(source, syllable.vowel);
    if (syllable.toVowel != 0 && syllable.toVowel != syllable.vowel) {
        // A diphthong: fade from the first vowel's shape into the second's.
        const Buffer target = ShapeVowel(source, syllable.toVowel);
        const auto n = static_cast<float>(voiced.size());
        for (std::size_t i = 0; i < voiced.size(); ++i) {
            // Runs from 0 to just under 1: four samples blend at 0, 0.25, 0.5 and 0.75. Both
            // buffers come from the same source, so one index fits both.
            const float blend = static_cast<float>(i) / n;
            voiced[i] = voiced[i] * (1.0f - blend) + target[i] * blend;
        }
    }
    // The last value shrinks with short syllables: 0.15 s gives 0.045 s, and from 0.2 s upwards it
    // stays at 0.06 s.
    Synth::ApplyAdsr(voiced, engine::Adsr{0.02f, 0.05f, 0.8f, std::min(0.06f, syllable.seconds * 0.3f)});
    return voiced;
}

}  // namespace

Buffer Speak(std::span<const Syllable> syllables, const Style& style) {
    Buffer phrase;
    float cursor = 0.0f;
    std::uint32_t seed = style.seed;
    for (const Syllable& syllable : syllables) {
        // The seed moves on three times per syllable even where a consonant is absent, so adding
        // or removing one leaves the seeds of later syllables unchanged.
        const Buffer before = Consonant(syllable.consonant, ++seed);
        Add(phrase, before, cursor, syllable.gain * 0.5f);
        cursor += static_cast<float>(before.size()) / Synth::kSampleRate;
        const Buffer voiced = Voiced(syllable, style, ++seed);
        Add(phrase, voiced, cursor, syllable.gain);
        cursor += syllable.seconds;
        const Buffer after = Consonant(syllable.tail, ++seed);
        Add(phrase, after, cursor, syllable.gain * 0.5f);
        cursor += static_cast<float>(after.size()) / Synth::kSampleRate + style.pause;
        // A negative pause can pull the cursor before the phrase's start: 0.1 s of sound with a
        // pause of -0.3 gives -0.2, which becomes 0.
        cursor = std::max(cursor, 0.0f);
    }
    return phrase;
}

}  // namespace game::Voice
