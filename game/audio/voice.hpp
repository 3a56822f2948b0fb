// Voice: vocal-like blips for the game's voice effects. A buzzing source is
// shaped by the resonances of a vowel (formants), with a breath of noise for
// the consonants around it. It says no words; it only carries the rhythm and
// the rise and fall of a phrase, which is what players hear in a voice line.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/synth.hpp"

namespace game::Voice {

struct Syllable {
    float seconds = 0.15f;  // voiced length, seconds
    float startHz = 220.0f; // pitch at the start of the vowel
    float endHz = 220.0f;   // pitch at its end (glides exponentially)
    char vowel = 'a';       // 'a', 'e', 'i', 'o', 'u'
    char toVowel = 0;       // the vowel it moves into by its end (0: it stays)
    char consonant = 0;     // said before the vowel: 's', 'f', 't', 'd', 'k', 'g', 'b', 'h', 'c' (sh); 0 none
    char tail = 0;          // said after the vowel, same letters; 0 none
    float gain = 1.0f;
};

struct Style {
    float vibratoHz = 5.5f;         // cycles per second
    float vibratoSemitones = 0.2f;  // depth either side
    float breath = 0.06f;           // noise mixed into the buzz, 0..1
    float pause = 0.02f;            // gap between syllables, seconds (negative overlaps them)
    std::uint32_t seed = 1;         // for the breath and consonant noise
};

// The syllables one after another; not normalised.
engine::Synth::Buffer Speak(std::span<const Syllable> syllables, const Style& style = {});

}  // namespace game::Voice
