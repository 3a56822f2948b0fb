/*
 * Builds the game's sound effects and voices from synthesised parts and hands them out as clips by
 * name. A recipe function layers tones, noise bursts and thumps into a buffer, at offsets in
 * seconds and with gains of its own, and random parts take seeds written here. A static table
 * pairs a name with its recipe, target peak and loop flag. A request looks the name up, then
 * Finished runs the recipe, fades the ends unless it loops, and sets the level. Clip puts that
 * work off until the samples are needed, while MakeSound does it at once. The music has no row in
 * the table and goes its own way through Clip and MakeMusic.
 */
#include "game/audio/sound_library.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/audio/music_loop.hpp"
#include "game/audio/sound_parts.hpp"
#include "game/audio/voice.hpp"

namespace game::SoundLibrary {

namespace Synth = engine::Synth;
using engine::Adsr;
using engine::Pitch;
using engine::Wave;
using Synth::Buffer;
using namespace SoundParts;

namespace {

// ---------------------------------------------------------------------------
// Shared shapes: sounds that come in several takes (glass, footsteps, hits).
// ---------------------------------------------------------------------------

// Glass: a cluster of inharmonic rings over a bright crack, with a few shards after.
Buffer Glass(float hz, std::uint32_t seed, float seconds) {
    // Apart from the first, none of these is a whole multiple of the base, so the rings do not
    // fuse into one musical note.
    constexpr float kRatios[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.1f};
    Buffer glass = Hiss(0.05f, seed, 4000.0f, 16000.0f, 5.0f, 0.0005f);
    Dice dice(seed);
    for (float ratio : kRatios) {
        // Each ring is detuned by up to 2% either way and weakens as it gets higher. For 2200 Hz
        // the second ring lies near 3234 Hz, between about 3169 and 3299, at gain 0.35 / 1.47, or
        // 0.24.
        Add(glass, Note(Wave::Sine, hz * ratio * dice.Range(0.98f, 1.02f), seconds, 6.0f, 0.001f), 0.0f, 0.35f / ratio);
    }
    for (int shard = 0; shard < 4; ++shard) {
        // Shards start after the crack and within the first 40% of the sound: for 0.6 seconds,
        // between 0.03 and 0.24. A length under 0.075 seconds would turn this range upside down.
        const float at = dice.Range(0.03f, seconds * 0.4f);
        Add(glass, Note(Wave::Sine, hz * dice.Range(1.8f, 3.2f), 0.08f, 5.0f, 0.001f), at, dice.Range(0.08f, 0.2f));
    }
    return glass;
}

// The pitch scales the thump and the upper noise limit together, so takes differ as if by weight.
// The scuff's seed is 7 further on, which keeps it off the main noise: takes 1 to 4 use 8 to 11
// for it.
Buffer Footstep(std::uint32_t seed, float pitch) {
    Buffer step = Thump(110.0f * pitch, 60.0f * pitch, 0.1f);
    Add(step, Hiss(0.08f, seed, 200.0f, 1500.0f * pitch, 4.0f, 0.001f), 0.0f, 0.6f);
    Add(step, Hiss(0.03f, seed + 7u, 1000.0f, 5000.0f, 5.0f, 0.001f), 0.015f, 0.15f);  // the heel scuff
    return step;
}

// The crunch is nine tiny noise grains scattered over the first 0.12 seconds, above a thump
// muffled at 300 Hz. Adding the grain number to the seed gives every grain in a step its own: 211
// runs to 219.
Buffer SnowStep(std::uint32_t seed) {
    Dice dice(seed);
    Buffer step = Filtered(Thump(90.0f, 55.0f, 0.08f), 300.0f);
    for (int grain = 0; grain < 9; ++grain) {
        Add(step, Hiss(dice.Range(0.01f, 0.025f), seed + static_cast<std::uint32_t>(grain), 1500.0f, 6000.0f, 3.0f, 0.001f),
            dice.Range(0.0f, 0.12f), dice.Range(0.2f, 0.5f));
    }
    return step;
}

Buffer Hit(std::uint32_t seed, float pitch) {
    Buffer hit = Thump(180.0f * pitch, 50.0f * pitch, 0.2f);
    Add(hit, Hiss(0.12f, seed, 100.0f, 2500.0f * pitch, 5.0f, 0.0005f), 0.0f, 0.8f);
    // Clipping comes after the mix, so thump and noise are squeezed together into one blow. The
    // final level is not set here but by Finished.
    Synth::SoftClip(hit, 1.5f);
    return hit;
}

// The length stretches the noise, the thump (60% of it) and the stretch where crackles may start,
// while the pitch moves the filters and the thump. One recipe thus serves the big blast, the small
// one and the firework.
Buffer Explosion(float seconds, std::uint32_t seed, float pitch) {
    Buffer boom = Synth::Noise(seconds, seed);
    // The cutoff falls from 3000 to 150 Hz, scaled by pitch, so the blast opens bright and ends as
    // a rumble. At pitch 1.6 it runs from 4800 to 240.
    Synth::LowPass(boom, 3000.0f * pitch, 150.0f * pitch);
    Synth::LowPass(boom, 4000.0f * pitch);
    Synth::ApplyAttackDecay(boom, 0.003f, 2.5f);
    Add(boom, Thump(80.0f * pitch, 30.0f * pitch, seconds * 0.6f), 0.0f, 0.8f);
    Dice dice(seed);
    for (int crackle = 0; crackle < 6; ++crackle) {
        // The extra 1 keeps the crackles off the seed of the main noise: seed 192 gives them 193
        // to 198.
        Add(boom, Hiss(0.02f, seed + static_cast<std::uint32_t>(crackle) + 1u, 800.0f, 5000.0f, 4.0f, 0.001f),
            dice.Range(0.05f, seconds * 0.6f), dice.Range(0.1f, 0.3f));
    }
    Synth::SoftClip(boom, 2.0f);
    return boom;
}

// The higher partials are shorter as well as quieter (0.15, 0.1 and 0.06 seconds), so the metallic
// edge goes first and the base tone is left ringing.
Buffer CoinClink(float hz) {
    Buffer clink = Note(Wave::Sine, hz, 0.15f, 5.0f, 0.001f);
    Add(clink, Note(Wave::Sine, hz * 1.5f, 0.1f, 6.0f, 0.001f), 0.0f, 0.4f);
    Add(clink, Note(Wave::Sine, hz * 2.76f, 0.06f, 6.0f, 0.001f), 0.0f, 0.2f);
    return clink;
}

Buffer Jingle(std::uint32_t seed) {
    Dice dice(seed);
    // One draw shifts all three partials together, so a bell keeps its timbre while its base lands
    // between 3780 and 4620 Hz.
    const float hz = 4200.0f * dice.Range(0.9f, 1.1f);
    Buffer jingle = Hiss(0.03f, seed, 5000.0f, 14000.0f, 4.0f, 0.001f);
    for (float ratio : {1.0f, 1.5f, 2.3f}) Add(jingle, Note(Wave::Sine, hz * ratio, 0.12f, 5.0f, 0.001f), 0.0f, 0.3f / ratio);
    return jingle;
}

// Notes one after another, each ringing a little into the next.
Buffer Run(Wave wave, std::span<const float> midiNotes, float step, float ring, float lowPassHz) {
    // Starting from an empty buffer works because Add lengthens the target to fit the part. Many
    // recipes below rely on this.
    Buffer run;
    for (std::size_t i = 0; i < midiNotes.size(); ++i) {
        const bool last = i + 1 == midiNotes.size();
        // Notes before the last sound for 1.3 steps and so overlap the next one, while the last
        // sounds for ring seconds. With a step of 0.22 the notes last 0.286 seconds and start at
        // 0, 0.22 and 0.44. No notes give an empty buffer.
        Add(run, Note(wave, Midi(midiNotes[i]), last ? ring : step * 1.3f, last ? 2.0f : 1.5f), step * static_cast<float>(i));
    }
    // A cutoff of 0 means no filter. Otherwise the finished run is filtered as a whole, overlaps
    // included.
    return lowPassHz > 0.0f ? Filtered(std::move(run), lowPassHz) : run;
}

// Unlike Run, every note gets the full ring, so a short step piles the bells up into a shimmer.
// Ten notes at a step of 0.035 have all begun after 0.315 seconds.
Buffer Bells(std::span<const float> midiNotes, float step, float ring) {
    Buffer bells;
    for (std::size_t i = 0; i < midiNotes.size(); ++i) Add(bells, Bell(Midi(midiNotes[i]), ring), step * static_cast<float>(i));
    return bells;
}

// A win fanfare: a bright rising run with bells doubling its top note.
Buffer Fanfare(Wave wave, std::span<const float> midiNotes, float step, float ring, float lowPassHz) {
    Buffer fanfare = Run(wave, midiNotes, step, ring, lowPassHz);
    // There must be at least one note: back() has no meaning on an empty span, and the size minus
    // one below would wrap round.
    const float top = midiNotes.back();
    const float at = step * static_cast<float>(midiNotes.size() - 1);
    // Twelve semitones up puts the bell an octave above the top note, starting with it. Four notes
    // at a step of 0.09 place it at 0.27 seconds.
    Add(fanfare, Bell(Midi(top + 12.0f), ring), at, 0.25f);
    return fanfare;
}

Buffer Speak(std::initializer_list<Voice::Syllable> syllables, Voice::Style style = {}) {
    // The span only views the list, whose storage lasts until the caller's whole expression ends.
    // That covers this call, but a view kept any longer would dangle.
    return Voice::Speak(std::span(syllables.begin(), syllables.size()), style);
}

// A loop made of whole cycles: it is built twice over and filtered, and the
// second copy is kept, so the filter is already settled where the loop starts.
Buffer SettledLoop(Buffer once, float lowPassHz) {
    const std::size_t n = once.size();
    // The second copy is appended from once and not from twice itself, because a vector may not be
    // given its own range to insert: growing it would invalidate the iterators.
    Buffer twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    Synth::LowPass(twice, lowPassHz);
    // Keeps samples n to 2n, so the loop comes out exactly as long as it went in and its whole
    // cycles still meet at the seam.
    return Buffer(twice.begin() + static_cast<std::ptrdiff_t>(n), twice.end());
}

// ---------------------------------------------------------------------------
// The sound manager's effects.
// ---------------------------------------------------------------------------

Buffer Cut() {
    // Two blades closing fast, then the rope's end springing free.
    Buffer cut = Hiss(0.04f, 11, 3000.0f, 12000.0f, 4.0f, 0.0005f);
    Add(cut, Note(Wave::Sine, 4200.0f, 0.05f, 6.0f, 0.0005f), 0.0f, 0.3f);
    // The second blade follows 45 milliseconds after the first, a little softer and with its ring
    // at 3800 Hz instead of 4200, so the ear hears two closings and not one repeated.
    Add(cut, Hiss(0.035f, 12, 3500.0f, 12000.0f, 4.0f, 0.0005f), 0.045f, 0.8f);
    Add(cut, Note(Wave::Sine, 3800.0f, 0.04f, 6.0f, 0.0005f), 0.045f, 0.25f);
    Add(cut, Glide(Wave::Triangle, 240.0f, 150.0f, 0.14f, 3.0f), 0.05f, 0.35f);
    return cut;
}

// Only the square tone passes through the 1200 Hz filter, which takes off its buzz. The thump and
// the noise are added afterwards and keep their sharp start.
Buffer WrongHit() {
    Buffer bonk = Filtered(Glide(Wave::Square, 170.0f, 110.0f, 0.3f, 1.5f, 0.003f), 1200.0f);
    Add(bonk, Thump(140.0f, 60.0f, 0.15f), 0.0f, 0.8f);
    Add(bonk, Hiss(0.03f, 21, 500.0f, 3000.0f, 4.0f, 0.0005f), 0.0f, 0.4f);
    return bonk;
}

Buffer Tap() {
    // A scissor taken up and sent off: a light, bright tick from its pivot, lifting a little
    // in pitch, lighter and higher than a button's click so the board and the menus sound apart.
    Buffer tick = Note(Wave::Sine, 2900.0f, 0.03f, 7.0f, 0.0005f);
    Add(tick, Glide(Wave::Triangle, 900.0f, 1300.0f, 0.06f, 4.0f, 0.001f), 0.0f, 0.5f);
    Add(tick, Hiss(0.012f, 15, 3000.0f, 10000.0f, 4.0f, 0.0003f), 0.0f, 0.3f);
    return tick;
}

Buffer Switch() {
    // A toggle's latch: a high tick as the knob lets go, then the low clack of it landing.
    Buffer latch = Synth::Click("", 3200.0f, 33, 1.0f).Samples();
    // Lowered before the landing is mixed in, so only the tick gets quieter. After the next line
    // it would turn down both.
    Synth::Gain(latch, 0.6f);
    Add(latch, Thump(420.0f, 260.0f, 0.045f), 0.035f, 0.9f);
    Add(latch, Note(Wave::Sine, 2000.0f, 0.025f, 6.0f, 0.0005f), 0.035f, 0.35f);
    return latch;
}

Buffer Button() {
    // Click gives a clip and not a buffer, so its samples are taken into one here for more layers
    // to be added.
    Buffer button = Synth::Click("", 1800.0f, 31, 1.0f).Samples();
    Add(button, Note(Wave::Sine, 1200.0f, 0.06f, 5.0f, 0.001f), 0.0f, 0.5f);
    return button;
}

Buffer Coin() {
    // The classic two-note coin: a short B then a ringing E above it.
    Buffer coin = Note(Wave::Square, Midi(83.0f), 0.08f, 0.6f, 0.002f);
    // It enters at 0.07 seconds while the first note lasts 0.08, so the two overlap by 10
    // milliseconds and leave no gap. The pitches are about 988 and 1319 Hz.
    Add(coin, Note(Wave::Square, Midi(88.0f), 0.4f, 2.5f, 0.002f), 0.07f);
    return Filtered(std::move(coin), 6000.0f);
}

Buffer GameOver() {
    const float notes[] = {67.0f, 64.0f, 60.0f};
    Buffer over = Run(Wave::Triangle, notes, 0.22f, 0.22f, 0.0f);
    // The closing note starts at 0.66 seconds, three steps of 0.22, just where a fourth note of
    // the run would fall. It sags by two semitones. A change of step above must be carried over
    // here and to the bass below.
    Add(over, Held(Wave::Triangle, Pitch{Midi(60.0f), Midi(58.0f), 5.0f, 0.3f}, 0.6f, Adsr{0.02f, 0.1f, 0.7f, 0.35f}), 0.66f);
    Add(over, Filtered(Held(Wave::Square, Pitch{Midi(48.0f), Midi(46.0f)}, 0.6f, Adsr{0.02f, 0.1f, 0.5f, 0.35f}), 800.0f), 0.66f, 0.3f);
    return over;
}

Buffer Win() {
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};
    Buffer win = Fanfare(Wave::Square, notes, 0.09f, 0.55f, 3500.0f);
    // This E comes 0.03 seconds after the fanfare's own bell, which sounds at 0.27, so the two
    // ring as a quick pair.
    Add(win, Bell(Midi(88.0f), 0.8f), 0.3f, 0.2f);
    return win;
}

Buffer Rewarded() {
    // These notes are the C major pentatonic, which has no semitone steps, so the long rings can
    // overlap without clashing.
    const float notes[] = {84.0f, 86.0f, 88.0f, 91.0f, 93.0f, 96.0f, 98.0f, 100.0f};
    Buffer sparkle = Bells(notes, 0.05f, 0.4f);
    Add(sparkle, Hiss(0.7f, 41, 6000.0f, 14000.0f, 2.0f, 0.2f), 0.0f, 0.08f);
    return sparkle;
}

Buffer Countdown() {
    Buffer tick = Note(Wave::Sine, 880.0f, 0.15f, 2.0f, 0.002f);
    // The octave above fades faster than the tone itself, which gives the tick a clear start and a
    // plain end.
    Add(tick, Note(Wave::Sine, 1760.0f, 0.15f, 4.0f, 0.002f), 0.0f, 0.2f);
    return tick;
}

Buffer Teleport() {
    // The pitch climbs from 200 to 1800 Hz with a vibrato of 20 cycles a second, one semitone
    // either side.
    Buffer teleport = Filtered(Held(Wave::Square, Pitch{200.0f, 1800.0f, 20.0f, 1.0f}, 0.6f, Adsr{0.02f, 0.2f, 0.6f, 0.25f}), 3000.0f);
    Buffer shimmer = Synth::Noise(0.6f, 51);
    // The filter's edge rises from 500 to 6000 Hz, so the noise thins out upwards as the tone
    // climbs. Both layers last 0.6 seconds with the same release, and so die away together.
    Synth::HighPass(shimmer, 500.0f, 6000.0f);
    Synth::ApplyAdsr(shimmer, Adsr{0.1f, 0.2f, 0.6f, 0.25f});
    Add(teleport, shimmer, 0.0f, 0.15f);
    return teleport;
}

Buffer Death() {
    // The fall from 500 to 60 Hz is about three octaves, wobbling by a semitone eight times a
    // second.
    Buffer death = Filtered(Held(Wave::Saw, Pitch{500.0f, 60.0f, 8.0f, 1.0f}, 0.8f, Adsr{0.01f, 0.2f, 0.7f, 0.3f}), 2000.0f);
    Add(death, Filtered(Hiss(0.3f, 61, 60.0f, 1500.0f, 3.0f), 800.0f), 0.0f, 0.5f);
    return death;
}

Buffer Camera() {
    Buffer shutter = Hiss(0.03f, 71, 1000.0f, 6000.0f, 4.0f, 0.0005f);
    Add(shutter, Filtered(Note(Wave::Square, 150.0f, 0.03f, 3.0f, 0.0005f), 1500.0f), 0.0f, 0.3f);
    // The shutter's second half, 90 milliseconds after the first: far enough apart to be heard as
    // open and close.
    Add(shutter, Hiss(0.04f, 72, 1500.0f, 8000.0f, 4.0f, 0.0005f), 0.09f, 0.7f);
    Add(shutter, Synth::Click("", 3000.0f, 73, 1.0f).Samples(), 0.09f, 0.3f);
    return shutter;
}

Buffer Warning() {
    Buffer warning;
    for (int i = 0; i < 4; ++i) {
        // Even beeps are high and odd ones low, a fourth apart. Beeps of 0.15 seconds on a grid of
        // 0.15 follow without a pause, and their own envelopes soften the changes.
        const float hz = i % 2 == 0 ? 880.0f : 660.0f;
        Add(warning, Held(Wave::Square, Pitch{hz, hz}, 0.15f, Adsr{0.005f, 0.03f, 0.8f, 0.02f}), 0.15f * static_cast<float>(i));
    }
    return Filtered(std::move(warning), 4000.0f);
}

Buffer Dizzy() {
    // Little birds circling a dazed head: a warbling whistle with chirps on top.
    Buffer dizzy = Held(Wave::Sine, Pitch{1400.0f, 1100.0f, 7.0f, 3.0f}, 0.9f, Adsr{0.05f, 0.1f, 0.6f, 0.3f});
    for (int chirp = 0; chirp < 4; ++chirp) {
        const float hz = chirp % 2 == 0 ? 2200.0f : 1800.0f;
        // Chirps start at 0.1, 0.3, 0.5 and 0.7 seconds and drop by a quarter in pitch, 2200 to
        // 1650 and 1800 to 1350 by turns. The last ends at 0.8, inside the whistle's 0.9.
        Add(dizzy, Glide(Wave::Sine, hz, hz * 0.75f, 0.1f, 2.0f), 0.1f + 0.2f * static_cast<float>(chirp), 0.5f);
    }
    return dizzy;
}

Buffer Wear() {
    Buffer rustle = Synth::Noise(0.3f, 81);
    Synth::BandPass(rustle, 2500.0f, 1.0f);
    Synth::ApplyAdsr(rustle, Adsr{0.12f, 0.05f, 0.7f, 0.12f});
    // The two notes, a fourth apart, start while the rustle is still heard. The second runs to
    // 0.51 seconds, well past the rustle's 0.3, and so sets the length of the whole.
    Add(rustle, Note(Wave::Triangle, Midi(79.0f), 0.12f, 2.0f), 0.18f, 0.5f);
    Add(rustle, Note(Wave::Triangle, Midi(84.0f), 0.25f, 2.0f), 0.26f, 0.5f);
    return rustle;
}

// ---------------------------------------------------------------------------
// The sound bank: objects and the world.
// ---------------------------------------------------------------------------

Buffer Cardboard() {
    Buffer box = Thump(150.0f, 90.0f, 0.18f);
    Add(box, Filtered(Hiss(0.2f, 91, 150.0f, 1200.0f, 3.0f, 0.001f), 900.0f), 0.0f, 0.9f);
    Add(box, Hiss(0.08f, 92, 400.0f, 2500.0f, 3.0f, 0.001f), 0.06f, 0.25f);  // the flaps rattle
    return box;
}

Buffer BallBounce() {
    Buffer bounces;
    // The gaps are 0.28, 0.19 and 0.13 seconds, each about two thirds of the one before, and the
    // gains shrink by a similar share, as with a ball losing the same part of its energy at every
    // bounce.
    const float times[] = {0.0f, 0.28f, 0.47f, 0.6f};
    const float gains[] = {1.0f, 0.6f, 0.35f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        Buffer bounce = Glide(Wave::Sine, 260.0f, 140.0f, 0.12f, 3.0f, 0.001f);
        Add(bounce, Hiss(0.02f, 101u + static_cast<std::uint32_t>(i), 300.0f, 2000.0f, 4.0f, 0.0005f), 0.0f, 0.3f);
        Add(bounces, bounce, times[i], gains[i]);
    }
    return bounces;
}

Buffer IceBreak() {
    Buffer ice = Hiss(0.08f, 111, 2000.0f, 14000.0f, 6.0f, 0.0005f);
    Add(ice, Thump(120.0f, 60.0f, 0.1f), 0.0f, 0.5f);
    Dice dice(112);
    for (int crackle = 0; crackle < 10; ++crackle) {
        // Drawn once and used for both parts below, so a crack and its ring start together.
        const float at = dice.Range(0.02f, 0.45f);
        Add(ice, Hiss(dice.Range(0.015f, 0.03f), 113u + static_cast<std::uint32_t>(crackle), 2500.0f, 12000.0f, 5.0f, 0.0005f),
            at, dice.Range(0.15f, 0.45f));
        Add(ice, Note(Wave::Sine, dice.Range(3000.0f, 6000.0f), 0.06f, 6.0f, 0.0005f), at, dice.Range(0.05f, 0.15f));
    }
    return ice;
}

Buffer IceFreeze() {
    Buffer frost = Synth::Noise(1.0f, 121);
    // The two filters in a row leave a band of about 3000 to 12000 Hz, an icy breath without any
    // low rumble.
    Synth::HighPass(frost, 3000.0f);
    Synth::LowPass(frost, 12000.0f);
    Synth::FadeIn(frost, 0.6f);
    Synth::FadeOut(frost, 0.4f);
    // Turned down before the bells join, so the noise stays a background to them.
    Synth::Gain(frost, 0.25f);
    for (int i = 0; i < 12; ++i) {
        // Each bell is 9% higher than the last, about one and a half semitones, from 1500 Hz to
        // about 3870 at the twelfth. Starts run from 0.1 to 0.76 seconds.
        Add(frost, Bell(1500.0f * std::pow(1.09f, static_cast<float>(i)), 0.35f), 0.1f + 0.06f * static_cast<float>(i), 0.3f);
    }
    return frost;
}

Buffer Lightsaber() {
    // 90 and 92 Hz beat at 2 Hz and both fit whole cycles into one second, so it loops.
    Buffer hum = Synth::Oscillator(Wave::Saw, 90.0f, 1.0f);
    Add(hum, Synth::Oscillator(Wave::Saw, 92.0f, 1.0f), 0.0f, 0.8f);
    Add(hum, Synth::Oscillator(Wave::Sine, 180.0f, 1.0f), 0.0f, 0.4f);
    // Three swings in the one second, again a whole number. A frequency that did not complete its
    // cycles within the loop would break the seam.
    Buffer shimmer = Synth::Oscillator(Wave::Sine, 3.0f, 1.0f);
    // The volume swings between 0.85 and 1.15 times. Both buffers must have the same number of
    // samples, which holds while every oscillator here is made one second long.
    for (std::size_t i = 0; i < hum.size(); ++i) hum[i] *= 1.0f + 0.15f * shimmer[i];
    return SettledLoop(std::move(hum), 1200.0f);
}

Buffer MapOpen() {
    Buffer map;
    Dice dice(131);
    for (int grain = 0; grain < 6; ++grain) {
        // Rustles start every 0.08 seconds, up to 0.03 late, and last at least 0.06, so they run
        // together unevenly like paper being unfolded.
        Add(map, Hiss(dice.Range(0.06f, 0.12f), 132u + static_cast<std::uint32_t>(grain), 1500.0f, 7000.0f, 2.0f, 0.01f),
            0.08f * static_cast<float>(grain) + dice.Range(0.0f, 0.03f), dice.Range(0.4f, 0.9f));
    }
    Add(map, Bell(Midi(79.0f), 0.5f), 0.35f, 0.3f);
    return map;
}

Buffer PingPong() {
    Buffer ball;
    const float times[] = {0.0f, 0.22f, 0.38f};
    const float gains[] = {1.0f, 0.6f, 0.4f};
    // The gaps shorten from 0.22 to 0.16 seconds and the taps get softer, as the ball settles.
    for (int i = 0; i < 3; ++i) {
        Buffer tock = Note(Wave::Sine, 2600.0f, 0.04f, 6.0f, 0.0005f);
        Add(tock, Hiss(0.01f, 141u + static_cast<std::uint32_t>(i), 2000.0f, 9000.0f, 4.0f, 0.0003f), 0.0f, 0.5f);
        Add(ball, tock, times[i], gains[i]);
    }
    return ball;
}

Buffer PotionDrink() {
    Buffer gulps;
    Dice dice(151);
    for (int gulp = 0; gulp < 3; ++gulp) {
        const float at = 0.2f * static_cast<float>(gulp);
        // A gulp is a muffled upward slide, and the line below adds a small bubble 0.1 seconds
        // into it. Gulps come at 0, 0.2 and 0.4 seconds.
        Add(gulps, Filtered(Glide(Wave::Sine, 180.0f, 420.0f, 0.12f, 2.0f, 0.01f), 1200.0f), at);
        Add(gulps, Glide(Wave::Sine, dice.Range(600.0f, 900.0f), 1400.0f, 0.04f, 2.0f, 0.002f), at + 0.1f, 0.3f);
    }
    return gulps;
}

Buffer PowerUp1() {
    // A rise of two octaves, with a quick vibrato of half a semitone either side.
    return Filtered(Held(Wave::Square, Pitch{300.0f, 1200.0f, 12.0f, 0.5f}, 0.5f, Adsr{0.01f, 0.1f, 0.7f, 0.15f}), 3000.0f);
}

Buffer PowerUp2() {
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f, 91.0f};
    Buffer power = Run(Wave::Triangle, notes, 0.06f, 0.2f, 0.0f);
    // The delay is one and a half steps of the run, so the echoes fall between the notes and do
    // not cover them.
    Echo(power, 0.09f, 0.3f, 1);
    return power;
}

Buffer PowerUp3() {
    Buffer power = Filtered(Held(Wave::Saw, Pitch{200.0f, 800.0f}, 0.35f, Adsr{0.01f, 0.1f, 0.7f, 0.1f}), 2500.0f);
    // The same two-octave sweep an octave higher, entering 0.05 seconds before the first ends,
    // with a higher cutoff to stay bright.
    Add(power, Filtered(Held(Wave::Saw, Pitch{400.0f, 1600.0f}, 0.35f, Adsr{0.01f, 0.1f, 0.7f, 0.1f}), 3500.0f), 0.3f);
    Add(power, Bell(Midi(91.0f), 0.3f), 0.6f, 0.4f);
    return power;
}

Buffer WaterDrop() {
    Buffer drop = Glide(Wave::Sine, 500.0f, 1600.0f, 0.07f, 2.0f, 0.002f);
    Add(drop, Glide(Wave::Sine, 900.0f, 1400.0f, 0.05f, 2.0f, 0.002f), 0.08f, 0.3f);
    // The glides end at 0.13 seconds. Mixing in silence changes no sample and only lengthens the
    // buffer to 0.2, so the closing fade falls on silence.
    Add(drop, Synth::Silence(0.2f), 0.0f);  // the ripples' room to fade
    return drop;
}

Buffer CarHorn() {
    auto honk = [](float seconds) {
        // 400 and 500 Hz make a major third, the usual two-tone horn. Both are filtered together
        // once mixed.
        Buffer chord = Held(Wave::Square, Pitch{400.0f, 400.0f}, seconds, Adsr{0.01f, 0.03f, 0.9f, 0.03f});
        Add(chord, Held(Wave::Square, Pitch{500.0f, 500.0f}, seconds, Adsr{0.01f, 0.03f, 0.9f, 0.03f}), 0.0f);
        return Filtered(std::move(chord), 2500.0f);
    };
    Buffer horns = honk(0.18f);
    // The first honk ends at 0.18 seconds, which leaves a pause of 0.07 before the longer one.
    Add(horns, honk(0.35f), 0.25f);
    return horns;
}

Buffer Chest() {
    Buffer creak = Held(Wave::Saw, Pitch{110.0f, 80.0f, 9.0f, 1.5f}, 0.45f, Adsr{0.05f, 0.1f, 0.8f, 0.1f});
    Synth::BandPass(creak, 700.0f, 2.0f);
    // The lid lands at 0.45 seconds, the creak's own length. The click below shares that time, and
    // the sparkle waits until 0.52. All these offsets move with the creak.
    Add(creak, Thump(160.0f, 80.0f, 0.1f), 0.45f, 0.8f);
    Add(creak, Hiss(0.03f, 161, 1000.0f, 5000.0f, 4.0f, 0.0005f), 0.45f, 0.5f);
    const float sparkle[] = {88.0f, 91.0f, 96.0f};
    Add(creak, Bells(sparkle, 0.07f, 0.5f), 0.52f, 0.35f);
    return creak;
}

Buffer Coins() {
    Buffer coins;
    Dice dice(171);
    for (int clink = 0; clink < 7; ++clink) {
        Add(coins, CoinClink(dice.Range(3000.0f, 4500.0f)), dice.Range(0.0f, 0.5f), dice.Range(0.4f, 1.0f));
    }
    return coins;
}

Buffer Crunch() {
    Buffer crunch = Filtered(Thump(100.0f, 60.0f, 0.12f), 400.0f);
    Dice dice(181);
    for (int grain = 0; grain < 12; ++grain) {
        const float at = dice.Range(0.0f, 0.3f);
        // Later grains are quieter: the first factor is 1 at the start and 0.25 at 0.3 seconds. It
        // would turn negative past 0.4, so the range for the start must stay below that.
        Add(crunch, Hiss(dice.Range(0.02f, 0.05f), 182u + static_cast<std::uint32_t>(grain), 300.0f, 3000.0f, 3.0f, 0.0005f), at,
            (1.0f - at * 2.5f) * dice.Range(0.5f, 1.0f));
    }
    return crunch;
}

Buffer Crystals() {
    const float notes[] = {93.0f, 100.0f, 97.0f, 102.0f};
    return Bells(notes, 0.075f, 0.7f);
}

Buffer Fireworks() {
    Buffer whistle = Held(Wave::Sine, Pitch{900.0f, 2200.0f, 9.0f, 0.3f}, 0.5f, Adsr{0.05f, 0.1f, 0.6f, 0.05f});
    Add(whistle, Hiss(0.5f, 191, 2000.0f, 8000.0f, 1.0f, 0.3f), 0.0f, 0.15f);
    // The burst comes 0.05 seconds after the whistle's 0.5 are over and lasts until 1.0. The
    // crackles below start as late as 1.45, so they trail on after it.
    Add(whistle, Explosion(0.45f, 192, 1.6f), 0.55f, 0.9f);
    Dice dice(193);
    for (int crackle = 0; crackle < 12; ++crackle) {
        Add(whistle, Hiss(0.012f, 194u + static_cast<std::uint32_t>(crackle), 2000.0f, 10000.0f, 4.0f, 0.0003f),
            dice.Range(0.65f, 1.45f), dice.Range(0.1f, 0.35f));
    }
    return whistle;
}

Buffer Footsteps() {
    Buffer steps = Footstep(201, 1.0f);
    // Another seed, a lower pitch and a lower gain, so this is heard as the other foot and not as
    // the same step again.
    Add(steps, Footstep(202, 0.92f), 0.3f, 0.85f);
    return steps;
}

Buffer SnowSteps() {
    Buffer steps = SnowStep(211);
    Add(steps, SnowStep(212), 0.32f, 0.85f);
    return steps;
}

Buffer Gunshot() {
    Buffer shot = Hiss(0.35f, 221, 100.0f, 8000.0f, 6.0f, 0.0005f);
    Add(shot, Thump(150.0f, 40.0f, 0.25f), 0.0f, 0.9f);
    Synth::SoftClip(shot, 2.0f);
    return shot;
}

Buffer DogBark() {
    const Voice::Style style{0.0f, 0.0f, 0.25f, 0.0f, 231};
    Buffer barks = Speak({{0.12f, 700.0f, 450.0f, 'a', 'u', 'h'}}, style);
    Add(barks, Speak({{0.11f, 720.0f, 480.0f, 'a', 'u', 'h'}}, style), 0.22f, 0.9f);
    // The hardest drive of the clipped sounds here. It roughens the two voiced syllables into a
    // bark.
    Synth::SoftClip(barks, 3.0f);
    return barks;
}

Buffer SleighBells() {
    Buffer bells;
    Dice dice(241);
    for (int shake = 0; shake < 4; ++shake) {
        for (int jingle = 0; jingle < 4; ++jingle) {
            const float at = 0.25f * static_cast<float>(shake) + dice.Range(0.0f, 0.06f);
            // The shake and jingle numbers combine into sixteen different seeds, 242 to 257, so no
            // two bells are alike. The four of one shake start within 0.06 seconds of each other.
            Add(bells, Jingle(242u + static_cast<std::uint32_t>(shake * 4 + jingle)), at, dice.Range(0.4f, 1.0f));
        }
    }
    return bells;
}

Buffer Whoosh() {
    Buffer whoosh = Synth::Noise(0.6f, 251);
    Synth::LowPass(whoosh, 5000.0f, 500.0f);
    Synth::HighPass(whoosh, 150.0f);
    // Rise and release add up to the full 0.6 seconds, so the noise swells and sinks without a
    // level stretch, while the first filter closes from 5000 to 500 Hz.
    Synth::ApplyAdsr(whoosh, Adsr{0.25f, 0.0f, 1.0f, 0.35f});
    return whoosh;
}

// ---------------------------------------------------------------------------
// The sound bank: interface sounds.
// ---------------------------------------------------------------------------

Buffer EightBitJump() {
    Buffer jump = Glide(Wave::Square, 250.0f, 750.0f, 0.2f, 1.5f, 0.002f);
    Echo(jump, 0.12f, 0.3f, 1);
    return jump;
}

Buffer EightBitZap() {
    Buffer zap = Glide(Wave::Square, 1800.0f, 200.0f, 0.25f, 1.5f, 0.002f);
    // The same falling slide again, half as loud and 0.08 seconds late. While both sound they are
    // at different pitches, which thickens the zap.
    Add(zap, Glide(Wave::Square, 1800.0f, 200.0f, 0.25f, 1.5f, 0.002f), 0.08f, 0.5f);
    return zap;
}

Buffer AlertBeeps() {
    Buffer beeps;
    for (int i = 0; i < 3; ++i) {
        // Beeps of 0.1 seconds every 0.18 leave silences of 0.08 between them.
        Add(beeps, Held(Wave::Square, Pitch{1000.0f, 1000.0f}, 0.1f, Adsr{0.003f, 0.02f, 0.8f, 0.02f}), 0.18f * static_cast<float>(i));
    }
    return Filtered(std::move(beeps), 5000.0f);
}

Buffer AlertSiren() {
    // One slow vibrato cycle of half an octave either side makes a siren's rise and fall.
    return Filtered(Held(Wave::Square, Pitch{850.0f, 850.0f, 1.0f, 6.0f}, 1.2f, Adsr{0.05f, 0.0f, 1.0f, 0.1f}), 3000.0f);
}

Buffer WoodClick() {
    Buffer click = Note(Wave::Sine, 900.0f, 0.06f, 6.0f, 0.0005f);
    Add(click, Hiss(0.01f, 261, 1000.0f, 6000.0f, 4.0f, 0.0003f), 0.0f, 0.5f);
    return click;
}

Buffer DoubleTick() {
    Buffer tick = Synth::Click("", 4000.0f, 271, 1.0f).Samples();
    // The second tick follows after 35 milliseconds, 10% higher and softer.
    Add(tick, Synth::Click("", 4400.0f, 272, 1.0f).Samples(), 0.035f, 0.7f);
    return tick;
}

Buffer Bip1() {
    Buffer bip = Note(Wave::Sine, 1500.0f, 0.12f, 2.0f, 0.002f);
    Add(bip, Note(Wave::Sine, 3000.0f, 0.12f, 3.0f, 0.002f), 0.0f, 0.3f);
    return bip;
}

Buffer Bip2() {
    Buffer bip = Glide(Wave::Sine, 800.0f, 2000.0f, 0.12f, 2.0f, 0.002f);
    Echo(bip, 0.08f, 0.3f, 1);
    return bip;
}

Buffer Bip3() {
    Buffer bip = Note(Wave::Square, 1200.0f, 0.08f, 1.5f, 0.002f);
    Add(bip, Note(Wave::Square, 1800.0f, 0.1f, 2.0f, 0.002f), 0.08f);
    return Filtered(std::move(bip), 4000.0f);
}

Buffer Bip4() {
    // A drop from 2400 to 900 Hz. At 30 cycles a second the vibrato is too fast to follow and is
    // heard as a buzz.
    return Held(Wave::Triangle, Pitch{2400.0f, 900.0f, 30.0f, 1.0f}, 0.25f, Adsr{0.005f, 0.05f, 0.7f, 0.1f});
}

Buffer Special1() {
    const float notes[] = {84.0f, 91.0f, 96.0f};
    return Bells(notes, 0.1f, 0.4f);
}

Buffer Special2() {
    Buffer swell = Synth::Noise(0.6f, 281);
    Synth::HighPass(swell, 4000.0f);
    Synth::LowPass(swell, 10000.0f);
    Synth::ApplyAdsr(swell, Adsr{0.4f, 0.0f, 1.0f, 0.2f});
    Synth::Gain(swell, 0.3f);
    // The bell strikes at 0.4 seconds, where the swell's rise ends and its 0.2 seconds of release
    // begin. The gain above was applied first, so it does not weaken the bell.
    Add(swell, Bell(Midi(88.0f), 0.4f), 0.4f);
    return swell;
}

Buffer Special3() {
    const float notes[] = {74.0f, 78.0f, 81.0f, 85.0f};
    Buffer chord = Run(Wave::Triangle, notes, 0.07f, 0.3f, 0.0f);
    // The bell repeats the run's last pitch at the moment that note starts, three steps of 0.07
    // seconds in.
    Add(chord, Bell(Midi(85.0f), 0.35f), 0.21f, 0.3f);
    return chord;
}

Buffer Special4() {
    // An unlock: two rising held notes with a shimmer of bells.
    Buffer unlock = Held(Wave::Triangle, Pitch{Midi(79.0f), Midi(79.0f), 6.0f, 0.15f}, 0.2f, Adsr{0.01f, 0.05f, 0.7f, 0.05f});
    // A fifth higher, starting 0.02 seconds before the first note is over so that the two join.
    Add(unlock, Held(Wave::Triangle, Pitch{Midi(86.0f), Midi(86.0f), 6.0f, 0.15f}, 0.45f, Adsr{0.01f, 0.05f, 0.7f, 0.25f}), 0.18f);
    const float notes[] = {91.0f, 98.0f};
    Add(unlock, Bells(notes, 0.06f, 0.4f), 0.25f, 0.4f);
    return unlock;
}

Buffer Special5() {
    // The C major pentatonic again: with ten bells nearly on top of each other, semitone
    // neighbours would jar.
    const float notes[] = {72.0f, 74.0f, 76.0f, 79.0f, 81.0f, 84.0f, 86.0f, 88.0f, 91.0f, 93.0f};
    return Bells(notes, 0.035f, 0.45f);
}

Buffer Lose1() {
    return Held(Wave::Triangle, Pitch{600.0f, 200.0f, 5.0f, 0.2f}, 1.0f, Adsr{0.01f, 0.2f, 0.7f, 0.35f});
}

Buffer Lose2() {
    // The sad trombone: three slipping notes and a long wobbling last one.
    Buffer trombone;
    const float notes[] = {62.0f, 61.0f, 60.0f};
    for (int i = 0; i < 3; ++i) {
        // Each note sags by 0.3 of a semitone while it sounds, which makes the slip of the slide.
        // The last one, below, starts at 0.9 seconds, right after three notes of 0.3.
        Add(trombone, Held(Wave::Saw, Pitch{Midi(notes[i]), Midi(notes[i] - 0.3f)}, 0.3f, Adsr{0.03f, 0.08f, 0.7f, 0.08f}),
            0.3f * static_cast<float>(i));
    }
    Add(trombone, Held(Wave::Saw, Pitch{Midi(59.0f), Midi(58.5f), 5.0f, 0.5f}, 0.55f, Adsr{0.03f, 0.1f, 0.7f, 0.25f}), 0.9f);
    return Filtered(std::move(trombone), 1200.0f);
}

Buffer Lose3() {
    const float notes[] = {79.0f, 76.0f, 72.0f, 67.0f};
    // The last note rings for 0.24 seconds, two steps, so the falling phrase settles instead of
    // breaking off.
    return Run(Wave::Square, notes, 0.12f, 0.24f, 2500.0f);
}

Buffer Lose4() {
    Buffer fall = Held(Wave::Sine, Pitch{500.0f, 150.0f, 6.0f, 0.7f}, 0.9f, Adsr{0.01f, 0.2f, 0.8f, 0.3f});
    // Half the frequency at both ends, with the same vibrato and envelope, keeps this layer
    // exactly an octave below throughout.
    Add(fall, Held(Wave::Sine, Pitch{250.0f, 75.0f, 6.0f, 0.7f}, 0.9f, Adsr{0.01f, 0.2f, 0.8f, 0.3f}), 0.0f, 0.2f);
    return fall;
}

Buffer Pop() {
    Buffer pop = Glide(Wave::Sine, 300.0f, 1400.0f, 0.05f, 2.0f, 0.001f);
    Add(pop, Hiss(0.015f, 291, 1000.0f, 8000.0f, 4.0f, 0.0003f), 0.0f, 0.4f);
    // Makes the pop 0.08 seconds long, past the glide's 0.05, so that it ends in silence before
    // the closing fade.
    Add(pop, Synth::Silence(0.08f), 0.0f);
    return pop;
}

Buffer StarCollect() {
    const float notes[] = {88.0f, 92.0f, 95.0f, 100.0f};
    Buffer star = Bells(notes, 0.06f, 0.45f);
    Add(star, Hiss(0.5f, 301, 7000.0f, 14000.0f, 2.0f, 0.1f), 0.1f, 0.1f);
    return star;
}

Buffer Win1() {
    // The notes and step of the main win sound, but with a shorter ring and without its extra
    // bell.
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};
    return Fanfare(Wave::Square, notes, 0.09f, 0.3f, 4000.0f);
}

Buffer Win2() {
    const float notes[] = {67.0f, 72.0f, 76.0f, 79.0f, 84.0f};
    return Fanfare(Wave::Triangle, notes, 0.08f, 0.35f, 0.0f);
}

Buffer Win3() {
    const float notes[] = {77.0f, 81.0f, 84.0f, 89.0f};
    Buffer win = Fanfare(Wave::Sine, notes, 0.1f, 0.5f, 0.0f);
    // The bells use the same notes and the same step of 0.1 as the fanfare, so each strikes with
    // its note. The two steps must be changed together.
    Add(win, Bells(notes, 0.1f, 0.5f), 0.0f, 0.2f);
    return win;
}

Buffer Win4() {
    // A chiptune flourish: three quick C's, then the top held over a chord.
    const float notes[] = {72.0f, 72.0f, 76.0f, 79.0f, 84.0f};
    Buffer win = Run(Wave::Square, notes, 0.1f, 0.5f, 3500.0f);
    // The chord starts at 0.4 seconds, four steps in, together with the run's last note. With the
    // line below it puts E and G under the held C.
    Add(win, Filtered(Note(Wave::Square, Midi(76.0f), 0.5f, 2.0f), 3000.0f), 0.4f, 0.3f);
    Add(win, Filtered(Note(Wave::Square, Midi(79.0f), 0.5f, 2.0f), 3000.0f), 0.4f, 0.3f);
    return win;
}

Buffer Win5() {
    // Brass: a saw through a soft filter, its last note held with a little vibrato.
    const float notes[] = {74.0f, 78.0f, 81.0f};
    Buffer brass;
    for (int i = 0; i < 3; ++i) {
        Add(brass, Held(Wave::Saw, Pitch{Midi(notes[i]), Midi(notes[i])}, 0.14f, Adsr{0.02f, 0.05f, 0.8f, 0.04f}),
            0.12f * static_cast<float>(i));
    }
    // The held note starts at 0.36 seconds, the next place on the grid of 0.12. The notes before
    // it last 0.14, so the line is played without gaps.
    Add(brass, Held(Wave::Saw, Pitch{Midi(86.0f), Midi(86.0f), 5.5f, 0.2f}, 0.6f, Adsr{0.02f, 0.1f, 0.8f, 0.3f}), 0.36f);
    return Filtered(std::move(brass), 2500.0f);
}

Buffer Win6() {
    const float notes[] = {72.0f, 74.0f, 76.0f, 79.0f, 81.0f, 84.0f, 86.0f, 88.0f, 91.0f};
    Buffer win = Fanfare(Wave::Triangle, notes, 0.05f, 0.5f, 0.0f);
    const float chord[] = {91.0f, 96.0f, 100.0f};
    // The bell chord lands at 0.4 seconds, where the ninth note of the run starts at a step of
    // 0.05.
    Add(win, Bells(chord, 0.03f, 0.6f), 0.4f, 0.3f);
    return win;
}

Buffer CashRegister() {
    // The trailing underscore is needed because the plain word is reserved in C++.
    Buffer register_ = Hiss(0.04f, 311, 1000.0f, 5000.0f, 4.0f, 0.0005f);
    Add(register_, Thump(200.0f, 100.0f, 0.06f), 0.0f, 0.6f);
    Add(register_, Hiss(0.2f, 312, 800.0f, 4000.0f, 1.5f, 0.02f), 0.05f, 0.3f);  // the drawer
    Add(register_, Bell(Midi(100.0f), 0.8f), 0.12f, 0.8f);
    Add(register_, Bell(Midi(105.0f), 0.7f), 0.16f, 0.5f);
    return register_;
}

Buffer ItemPurchase() {
    // The same two pitches as the coin, only quicker. They are filtered one by one, so the pop and
    // the bell added below keep their brightness.
    Buffer buy = Filtered(Note(Wave::Square, Midi(83.0f), 0.06f, 0.8f, 0.002f), 6000.0f);
    Add(buy, Filtered(Note(Wave::Square, Midi(88.0f), 0.25f, 2.5f, 0.002f), 6000.0f), 0.06f);
    // Takes the pop as its recipe leaves it, before any levelling, so a change to that recipe
    // changes this sound too.
    Add(buy, Pop(), 0.0f, 0.4f);
    Add(buy, Bell(Midi(91.0f), 0.3f), 0.15f, 0.3f);
    return buy;
}

// ---------------------------------------------------------------------------
// The sound bank: voices. The contour of each line follows how it is said.
// ---------------------------------------------------------------------------

Buffer VoiceAlert() {
    // A syllable gives its length in seconds, its pitch at the start and end in hertz, then
    // letters for its sounds. Here the voice rises on the first syllable and falls on the second,
    // 260 to 210 Hz.
    return Speak({{0.12f, 230.0f, 250.0f, 'a'}, {0.2f, 260.0f, 210.0f, 'e', 0, 0, 't'}}, {6.0f, 0.2f, 0.05f, 0.0f, 321});
}

Buffer VoiceAttack() {
    Buffer shout = Speak({{0.1f, 280.0f, 300.0f, 'a'}, {0.16f, 330.0f, 260.0f, 'a', 'e', 't', 'k'}}, {6.0f, 0.3f, 0.1f, 0.0f, 331});
    Synth::SoftClip(shout, 2.0f);
    return shout;
}

Buffer VoiceBehindYou() {
    // The last syllable is the longest and falls the furthest, 240 to 170 Hz, which marks the end
    // of the phrase.
    return Speak({{0.1f, 200.0f, 210.0f, 'i', 0, 'b'}, {0.17f, 220.0f, 205.0f, 'a', 'i', 'h'}, {0.26f, 240.0f, 170.0f, 'u', 0, 'd'}},
                 {5.5f, 0.2f, 0.06f, 0.0f, 341});
}

Buffer VoiceBetterLuck() {
    // Five syllables sinking steadily from 230 to 150 Hz give the line its sympathetic, let-down
    // tone.
    return Speak({{0.1f, 230.0f, 225.0f, 'e', 0, 'b'},
                  {0.09f, 220.0f, 215.0f, 'e', 0, 't'},
                  {0.11f, 215.0f, 205.0f, 'u', 0, 0, 'k'},
                  {0.11f, 205.0f, 195.0f, 'e', 0, 0, 's'},
                  {0.25f, 195.0f, 150.0f, 'a', 'i', 't'}},
                 {5.0f, 0.2f, 0.06f, 0.0f, 351});
}

Buffer VoiceBoss() {
    // One long syllable falling from 95 to 75 Hz, lower than every other voice here. The clipping
    // below adds a growl.
    Buffer boss = Speak({{0.45f, 95.0f, 75.0f, 'o', 0, 'b', 's'}}, {4.0f, 0.3f, 0.08f, 0.0f, 361});
    Synth::SoftClip(boss, 1.8f);
    return boss;
}

Buffer VoiceByeBye() {
    return Speak({{0.16f, 260.0f, 300.0f, 'a', 'i', 'b'}, {0.28f, 300.0f, 210.0f, 'a', 'i', 'b'}}, {5.5f, 0.2f, 0.05f, 0.03f, 371});
}

Buffer VoiceCantDoThat() {
    return Speak({{0.15f, 240.0f, 245.0f, 'a', 0, 'k', 't'}, {0.12f, 235.0f, 225.0f, 'u', 0, 'd'}, {0.2f, 225.0f, 170.0f, 'a', 0, 'd', 't'}},
                 {5.5f, 0.2f, 0.06f, 0.0f, 381});
}

Buffer VoiceCareful() {
    return Speak({{0.16f, 230.0f, 255.0f, 'e', 0, 'k'}, {0.28f, 245.0f, 180.0f, 'u', 0, 'f'}}, {5.5f, 0.2f, 0.06f, 0.0f, 391});
}

Buffer VoiceCongratulations() {
    // The pitch climbs from 200 to 290 Hz through five syllables, then the long last one drops
    // from 300 to 230, like a cheer that comes to rest.
    return Speak({{0.08f, 200.0f, 205.0f, 'o', 0, 'k'},
                  {0.08f, 210.0f, 220.0f, 'a', 0, 'g'},
                  {0.08f, 225.0f, 235.0f, 'u', 0, 'c'},
                  {0.08f, 240.0f, 255.0f, 'e'},
                  {0.12f, 265.0f, 290.0f, 'e', 'i', 'c'},
                  {0.22f, 300.0f, 230.0f, 'o', 0, 'c', 's'}},
                 {6.0f, 0.25f, 0.05f, 0.0f, 401});
}

Buffer VoiceCryingGirl() {
    // Sobs: a high, shaking voice that keeps breaking off.
    const Voice::Style sob{7.0f, 1.5f, 0.15f, 0.06f, 411};
    return Speak({{0.3f, 480.0f, 400.0f, 'u', 'a', 'h'}, {0.12f, 430.0f, 380.0f, 'u', 0, 'h'}, {0.45f, 450.0f, 330.0f, 'u', 'a', 'h'}},
                 sob);
}

Buffer VoiceIssou() {
    return Speak({{0.14f, 250.0f, 262.0f, 'i'}, {0.32f, 265.0f, 200.0f, 'u', 0, 's'}}, {5.5f, 0.25f, 0.06f, 0.0f, 421});
}

Buffer VoiceWilhelm() {
    // The famous falling scream: a bright rise and a long drop.
    Buffer scream = Speak({{0.18f, 620.0f, 720.0f, 'a'}, {0.5f, 720.0f, 420.0f, 'a', 'e'}}, {6.0f, 0.8f, 0.12f, -0.03f, 431});
    // The second syllable starts at 720 Hz, where the first ends, so the scream has no jump in it.
    // Clipping the finished line then adds the strain.
    Synth::SoftClip(scream, 1.8f);
    return scream;
}

// ---------------------------------------------------------------------------
// The catalogue: one recipe per name, in the order SoundNames lists them.
// ---------------------------------------------------------------------------

struct Recipe {
    // Views a string literal from the table, so it stays valid for the whole run.
    std::string_view name;
    // A plain function pointer: the lambdas in the table convert to it only because they capture
    // nothing.
    Buffer (*make)();
    // The loudest sample after Finished, used when a row names no other.
    float peak = 0.8f;
    // Set for a sound whose end runs straight into its start. It keeps Finished from fading the
    // ends.
    bool loop = false;
};

// The table is built on the first call and then stays in place until the program ends, so pointers
// into it, such as those FindRecipe returns, can be kept.
const auto& Recipes() {
    static const std::array kRecipes = std::to_array<Recipe>({
        // The sound manager's effects.
        {"Button", Button, 0.6f},
        {"Coin", Coin, 0.6f},
        {"GameOver", GameOver},
        {"Win", Win},
        {"Rewarded", Rewarded, 0.7f},
        {"Countdown", Countdown, 0.7f},
        {"Teleport", Teleport, 0.7f},
        {"Death", Death},
        {"Glass_1", [] { return Glass(2200.0f, 1, 0.6f); }, 0.7f},
        {"Glass_2", [] { return Glass(2600.0f, 2, 0.5f); }, 0.7f},
        {"Glass_3", [] { return Glass(1900.0f, 3, 0.7f); }, 0.7f},
        {"Camera", Camera, 0.8f},
        {"Warning", Warning, 0.6f},
        {"Footstep_1", [] { return Footstep(1, 1.0f); }, 0.6f},
        {"Footstep_2", [] { return Footstep(2, 0.9f); }, 0.6f},
        {"Footstep_3", [] { return Footstep(3, 1.1f); }, 0.6f},
        {"Footstep_4", [] { return Footstep(4, 0.95f); }, 0.6f},
        {"Hit_1", [] { return Hit(1, 1.0f); }},
        {"Hit_2", [] { return Hit(2, 0.85f); }},
        {"Hit_3", [] { return Hit(3, 1.2f); }},
        {"Dizzy", Dizzy, 0.5f},
        {"Wear", Wear, 0.6f},
        {"Cut", Cut, 0.8f},
        {"WrongHit", WrongHit, 0.8f},
        {"Tap", Tap, 0.45f},
        {"Switch", Switch, 0.55f},
        // The sound bank: objects and the world.
        {"SFX_Cardboard", Cardboard},
        {"SFX_GenericBallBounce", BallBounce},
        {"SFX_Ice_Break", IceBreak},
        {"SFX_Ice_Freeze", IceFreeze, 0.6f},
        {"SFX_Loop_Lightsaber", Lightsaber, 0.6f, true},
        {"SFX_Map_Open", MapOpen, 0.6f},
        {"SFX_PingPongBall", PingPong, 0.7f},
        {"SFX_Potion_Drink", PotionDrink, 0.7f},
        {"SFX_Powerup_1", PowerUp1, 0.6f},
        {"SFX_Powerup_2", PowerUp2, 0.7f},
        {"SFX_Powerup_3", PowerUp3, 0.6f},
        {"SFX_WaterDrop", WaterDrop, 0.7f},
        {"SFX_CarHorns", CarHorn, 0.6f},
        {"SFX_Chests", Chest, 0.7f},
        {"SFX_Coins", Coins, 0.6f},
        {"SFX_Crunches", Crunch},
        {"SFX_Crystals", Crystals, 0.6f},
        {"SFX_Explosions", [] { return Explosion(1.4f, 1, 1.0f); }, 0.9f},
        {"SFX_Explosions_Small", [] { return Explosion(0.6f, 2, 1.5f); }, 0.8f},
        {"SFX_Fireworks", Fireworks, 0.8f},
        {"SFX_Footsteps", Footsteps, 0.6f},
        {"SFX_FootstepsSnow", SnowSteps, 0.6f},
        {"SFX_Glass_Impacts", [] { return Glass(2400.0f, 4, 0.6f); }, 0.7f},
        {"SFX_Gunshots", Gunshot, 0.9f},
        {"SFX_Hits", [] { return Hit(4, 1.0f); }},
        {"SFX_LittleDogBark", DogBark, 0.7f},
        {"SFX_SleighBells", SleighBells, 0.6f},
        {"SFX_Whooshes", Whoosh, 0.7f},
        // The sound bank: interface sounds.
        {"SFX_8Bit_1", EightBitJump, 0.5f},
        {"SFX_8Bit_2", EightBitZap, 0.5f},
        {"SFX_Alert_1", AlertBeeps, 0.6f},
        {"SFX_Alert_2", AlertSiren, 0.6f},
        {"SFX_Click_1", [] { return Synth::Click("", 2500.0f, 1, 1.0f).Samples(); }, 0.6f},
        {"SFX_Click_2", WoodClick, 0.6f},
        {"SFX_Click_3", DoubleTick, 0.6f},
        {"SFX_FuturisticBip_1", Bip1, 0.6f},
        {"SFX_FuturisticBip_2", Bip2, 0.6f},
        {"SFX_FuturisticBip_3", Bip3, 0.5f},
        {"SFX_FuturisticBip_4", Bip4, 0.6f},
        {"SFX_Interface_Special_1", Special1, 0.6f},
        {"SFX_Interface_Special_2", Special2, 0.6f},
        {"SFX_Interface_Special_3", Special3, 0.6f},
        {"SFX_Interface_Special_4", Special4, 0.6f},
        {"SFX_Interface_Special_5", Special5, 0.6f},
        {"SFX_Lose_1", Lose1, 0.7f},
        {"SFX_Lose_2", Lose2, 0.7f},
        {"SFX_Lose_3", Lose3, 0.6f},
        {"SFX_Lose_4", Lose4, 0.7f},
        {"SFX_Pop", Pop, 0.7f},
        {"SFX_Star_Collect", StarCollect, 0.6f},
        {"SFX_Win_1", Win1, 0.6f},
        {"SFX_Win_2", Win2, 0.7f},
        {"SFX_Win_3", Win3, 0.7f},
        {"SFX_Win_4", Win4, 0.6f},
        {"SFX_Win_5", Win5, 0.6f},
        {"SFX_Win_6", Win6, 0.7f},
        {"SFX_CachRegisters", CashRegister, 0.7f},
        {"SFX_ItemPruchases", ItemPurchase, 0.7f},
        // The sound bank: voices.
        {"SFX_Voice_Alert", VoiceAlert},
        {"SFX_Voice_Attack", VoiceAttack},
        {"SFX_Voice_BehindYou", VoiceBehindYou},
        {"SFX_Voice_BetterLuckNextTime", VoiceBetterLuck},
        {"SFX_Voice_Boss", VoiceBoss},
        {"SFX_Voice_ByeBye", VoiceByeBye},
        {"SFX_Voice_CantDoThat", VoiceCantDoThat},
        {"SFX_Voice_Carefull", VoiceCareful},
        {"SFX_Voice_Congratulations", VoiceCongratulations},
        {"SFX_Voice_CryingGirl", VoiceCryingGirl, 0.7f},
        {"SFX_Voice_Issou", VoiceIssou},
        {"SFX_Voice_Wilhelm", VoiceWilhelm},
    });
    return kRecipes;
}

// Compares names exactly, letter case included, going through the rows in order. An unknown name
// gives null, which callers must check for.
const Recipe* FindRecipe(std::string_view name) {
    const auto& recipes = Recipes();
    const auto found = std::find_if(recipes.begin(), recipes.end(), [name](const Recipe& r) { return r.name == name; });
    return found == recipes.end() ? nullptr : &*found;
}

// Every effect ends on exact silence so that a sound cut short, or one
// starting over itself, never clicks; loops keep their ends as they are.
Buffer Finished(const Recipe& recipe) {
    Buffer samples = recipe.make();
    // Fades of 0.5 milliseconds in and 5 out are too short to be noticed as such. On a loop they
    // would make a dip at every turn.
    if (!recipe.loop) {
        Synth::FadeIn(samples, 0.0005f);
        Synth::FadeOut(samples, 0.005f);
    }
    // Levelling comes last, after the fades, so the peak is measured on the final shape. It also
    // frees recipes to mix at any level: the layers of the lightsaber add up to well over 1 and
    // still come out at 0.6.
    Synth::Normalize(samples, recipe.peak);
    return samples;
}

}  // namespace

// Does the full synthesis before returning, and again on each call. An unknown name gives null,
// and so does the music's, which has no row.
std::shared_ptr<const engine::AudioClip> MakeSound(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr) return nullptr;
    return std::make_shared<const engine::AudioClip>(std::string(recipe->name), Finished(*recipe), Synth::kSampleRate);
}

std::shared_ptr<const engine::AudioClip> Clip(std::string_view name) {
    // The music is tested for first because the table does not list it. At 100 beats a minute, 16
    // beats last 9.6 seconds, and Make starts from a silence of that same length, so the sample
    // count given here agrees with what it produces.
    if (name == kMusicName) {
        // The loop's length is its bars, so a voice of it can be timed before it is made.
        return engine::AudioClip::FromRecipe(std::string(kMusicName), MusicLoop::Make, Synth::kSampleRate,
                                             Synth::SampleCount(MusicLoop::Length()));
    }
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr) return nullptr;
    // The lambda may run long after this call. It holds only a pointer to the row, which stays
    // good because the table is static. No sample count is passed, as an effect's length is known
    // only once it is built.
    return engine::AudioClip::FromRecipe(std::string(recipe->name), [recipe] { return Finished(*recipe); },
                                         Synth::kSampleRate);
}

const std::vector<std::string>& SoundNames() {
    // Collected once, in table order, so the reference returned stays valid. The music's name is
    // not among them.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const Recipe& recipe : Recipes()) names.emplace_back(recipe.name);
        return names;
    }();
    return kNames;
}

bool IsLoop(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    // A name without a row, the music's included, answers false.
    return recipe != nullptr && recipe->loop;
}

std::shared_ptr<const engine::AudioClip> MakeMusic() {
    // Renders the whole tune at once, where Clip would wait until its samples are needed.
    return std::make_shared<const engine::AudioClip>(std::string(kMusicName), MusicLoop::Make(), Synth::kSampleRate);
}

}  // namespace game::SoundLibrary
