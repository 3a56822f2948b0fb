/*
 * Checks sound synthesis by measuring the samples it produces, since there is no reference audio
 * to compare with. Oscillators and noise fill a buffer; envelopes, fades, filters and level tools
 * change it in place, and the mixing calls add one buffer into another. The first tests take these
 * building blocks one at a time, with pitch read from zero crossings and level from the root mean
 * square. The later ones take the recipes that combine them into finished clips. Tolerances follow
 * from how finely a stretch of samples can be measured.
 */
#include "engine/audio/synth.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "tests/engine/audio/measure.hpp"

namespace engine {
namespace {

using Synth::Buffer;
using Synth::kSampleRate;
using test::RmsOfPart;
using test::ZeroCrossingHzOfPart;

// Labels the trace output of the loops over waves. The switch has no default, so a compiler that
// checks enum switches can point out a wave added later.
const char* WaveName(Wave wave) {
    switch (wave) {
    case Wave::Sine: return "Sine";
    case Wave::Square: return "Square";
    case Wave::Triangle: return "Triangle";
    case Wave::Saw: return "Saw";
    }
    return "?";
}

constexpr Wave kWaves[] = {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw};

// A buffer of ones makes an envelope visible: after it is applied, each sample is the envelope's
// own value at that moment.
Buffer Ones(float seconds) { return Buffer(Synth::SampleCount(seconds), 1.0f); }

TEST(SynthTest, SampleCountAndNoteFrequencies) {
    EXPECT_EQ(Synth::SampleCount(1.0f), 44100u);
    EXPECT_EQ(Synth::SampleCount(0.5f), 22050u);
    // A negative length gives no samples; converted to an unsigned count unchecked, it would not
    // be a usable size.
    EXPECT_EQ(Synth::SampleCount(-1.0f), 0u);
    EXPECT_FLOAT_EQ(Synth::NoteHz(69.0f), 440.0f);
    // Notes are in equal temperament around note 69 at 440 Hz, with twelve steps to a doubling.
    // Note 60 is nine steps lower: 440 * 2^(-9/12) = 261.63. Note 81 is twelve steps higher: 880.
    EXPECT_NEAR(Synth::NoteHz(60.0f), 261.63f, 0.01f);
    EXPECT_NEAR(Synth::NoteHz(81.0f), 880.0f, 1e-3f);
}

TEST(SynthTest, EveryWaveRunsAtItsFrequency) {
    for (Wave wave : kWaves) {
        for (float hz : {55.0f, 440.0f, 1000.0f, 3520.0f}) {
            SCOPED_TRACE(std::string(WaveName(wave)) + " " + std::to_string(hz));
            const Buffer buffer = Synth::Oscillator(wave, hz, 1.0f);
            ASSERT_EQ(buffer.size(), 44100u);
            // The slack is one percent plus 1 Hz. Over one second a single missed crossing shifts
            // the reading by 0.5 Hz, so the fixed part keeps 55 Hz from resting on one crossing.
            EXPECT_NEAR(ZeroCrossingHzOfPart(buffer, 0.0, 1.0, kSampleRate), hz, hz * 0.01 + 1.0);
        }
    }
}

TEST(SynthTest, EveryWaveIsFullScaleAndNeverBeyondIt) {
    for (Wave wave : kWaves) {
        // High notes lose a little of their corners to band-limiting, never more than that.
        for (auto [hz, lowestPeak] : {std::pair{100.0f, 0.97f}, std::pair{5000.0f, 0.7f}}) {
            SCOPED_TRACE(std::string(WaveName(wave)) + " " + std::to_string(hz));
            // The buffer is wrapped in a clip just to use its Peak.
            const AudioClip clip("Wave", Synth::Oscillator(wave, hz, 0.2f));
            EXPECT_LE(clip.Peak(), 1.0f);
            EXPECT_GT(clip.Peak(), lowestPeak);
            EXPECT_TRUE(test::AllFinite(clip.Samples()));
        }
    }
}

TEST(SynthTest, SteadySineStaysOnTheTrueWaveOverALongNote) {
    // Long music notes must not drift off pitch or level, however the sine is made.
    const float hz = 1234.5f;
    const Buffer buffer = Synth::Oscillator(Wave::Sine, hz, 10.0f);
    float worst = 0.0f;
    // Looks at every seventh sample, 63000 of the 441000, which still covers the note from start
    // to end.
    for (std::size_t i = 0; i < buffer.size(); i += 7) {
        // The phase is worked out in double and reduced to one cycle before the sine is taken. The
        // product of frequency and index goes past 500 million, far beyond where a float can still
        // tell fractions of a cycle apart.
        const double phase = std::fmod(static_cast<double>(hz) * static_cast<double>(i) / kSampleRate, 1.0);
        worst = std::max(worst, std::fabs(buffer[i] - static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * phase))));
    }
    EXPECT_LT(worst, 1e-5f);
}

TEST(SynthTest, SmoothWavesStartAtZero) {
    // A note that starts mid-swing clicks; the sine, triangle and saw start on a zero crossing.
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw}) {
        SCOPED_TRACE(WaveName(wave));
        // The square wave is left out of the list because it has no smooth way through zero to
        // start on.
        EXPECT_NEAR(Synth::Oscillator(wave, 440.0f, 0.1f)[0], 0.0f, 1e-6f);
    }
}

struct GlideCase {
    float startHz;
    float endHz;
};

TEST(SynthTest, GlideMovesTheRightWayAndIsExponential) {
    for (const GlideCase& glide : {GlideCase{880.0f, 220.0f}, GlideCase{220.0f, 880.0f}, GlideCase{1500.0f, 300.0f}}) {
        SCOPED_TRACE(std::to_string(glide.startHz) + " -> " + std::to_string(glide.endHz));
        const Buffer buffer = Synth::Oscillator(Wave::Sine, Pitch{glide.startHz, glide.endHz}, 1.0f);
        // Compares the outer quarters. From 880 to 220 Hz the pitch falls to a quarter over the
        // second; the two stretches lie 0.75 s apart, so they differ by about 4^0.75 = 2.8 times,
        // clear of the factor 2 asked for.
        const double first = ZeroCrossingHzOfPart(buffer, 0.0, 0.25, kSampleRate);
        const double last = ZeroCrossingHzOfPart(buffer, 0.75, 1.0, kSampleRate);
        if (glide.startHz > glide.endHz) {
            EXPECT_GT(first, last * 2.0);
        } else {
            EXPECT_LT(first * 2.0, last);
        }
        // Halfway through an exponential glide the pitch is the geometric mean,
        // well away from the arithmetic mean a linear glide would give.
        const double geometric = std::sqrt(glide.startHz * glide.endHz);
        // From 880 to 220 Hz the geometric mean is 440 and the arithmetic mean 550, so a tolerance
        // of 5 percent, 22 Hz, tells the two kinds of glide apart.
        EXPECT_NEAR(ZeroCrossingHzOfPart(buffer, 0.48, 0.52, kSampleRate), geometric, geometric * 0.05);
    }
}

TEST(SynthTest, VibratoWobblesAroundTheBasePitch) {
    const Buffer buffer = Synth::Oscillator(Wave::Sine, Pitch{1000.0f, 1000.0f, 4.0f, 2.0f}, 1.0f);
    double lowest = 1e9, highest = 0.0;
    // Each window is 25 ms long, short enough to catch the pitch near its extremes. One crossing
    // more or less moves a window's reading by 20 Hz, which is why the limits below stay well
    // inside the true extremes.
    for (int window = 0; window < 40; ++window) {
        const double hz = ZeroCrossingHzOfPart(buffer, window / 40.0, (window + 1) / 40.0, kSampleRate);
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
    }
    EXPECT_LT(lowest, 930.0);   // two semitones down is 891 Hz
    EXPECT_GT(highest, 1070.0); // two semitones up is 1122 Hz
    // Over the whole second the swings up and down nearly cancel, so the average stays near the
    // base pitch.
    EXPECT_NEAR(ZeroCrossingHzOfPart(buffer, 0.0, 1.0, kSampleRate), 1000.0, 25.0);
}

TEST(SynthTest, NoiseIsSeededAndLeavesTheSharedGeneratorAlone) {
    Random::InitState(7);
    // Takes the first value that follows seed 7, then seeds again. If making noise drew from or
    // reseeded the shared generator, the next value after it would differ from this one.
    const float expected = Random::Value();
    Random::InitState(7);
    const Buffer a = Synth::Noise(0.2f, 1);
    const Buffer b = Synth::Noise(0.2f, 1);
    const Buffer c = Synth::Noise(0.2f, 2);
    EXPECT_EQ(Random::Value(), expected);
    // The same seed gives identical samples, and another seed gives different ones.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double sum = 0.0;
    for (float s : a) {
        ASSERT_GE(s, -1.0f);
        ASSERT_LT(s, 1.0f);
        sum += s;
    }
    EXPECT_NEAR(sum / static_cast<double>(a.size()), 0.0, 0.02);
    // Values spread evenly over -1 to 1 have a mean of 0 and a root mean square of 1 / sqrt(3),
    // about 0.577. The seed is fixed, so these checks give the same answer on each run.
    EXPECT_NEAR(RmsOfPart(a, 0.0, 1.0), 1.0 / std::sqrt(3.0), 0.02);  // uniform noise
}

TEST(SynthTest, AdsrRisesHoldsAndReleasesToSilence) {
    Buffer buffer = Ones(1.0f);
    // Over one second the attack runs to 0.1 s, the decay to 0.2 s, the sustain at 0.5 to 0.7 s,
    // and the release over the last 0.3 s. At 0.85 s the release is half done: 0.5 falls to 0.25.
    Synth::ApplyAdsr(buffer, Adsr{0.1f, 0.1f, 0.5f, 0.3f});
    EXPECT_EQ(buffer.front(), 0.0f);
    EXPECT_EQ(buffer.back(), 0.0f);
    EXPECT_NEAR(buffer[Synth::SampleCount(0.05f)], 0.5f, 0.01f);   // halfway up the attack
    EXPECT_NEAR(buffer[Synth::SampleCount(0.1f)], 1.0f, 0.01f);    // top of the attack
    EXPECT_NEAR(buffer[Synth::SampleCount(0.4f)], 0.5f, 1e-4f);    // sustain
    EXPECT_NEAR(buffer[Synth::SampleCount(0.85f)], 0.25f, 0.01f);  // halfway down the release
    for (float s : buffer) ASSERT_LE(s, 1.0f);
}

TEST(SynthTest, AdsrLongerThanTheNoteIsSqueezedIn) {
    Buffer buffer = Ones(0.1f);
    // Attack, decay and release ask for 0.8 s but the note has 0.1 s. The envelope must still
    // begin and end at exactly zero.
    Synth::ApplyAdsr(buffer, Adsr{0.2f, 0.2f, 0.5f, 0.4f});
    EXPECT_EQ(buffer.front(), 0.0f);
    EXPECT_EQ(buffer.back(), 0.0f);
    EXPECT_GT(*std::max_element(buffer.begin(), buffer.end()), 0.9f);  // the attack still reaches the top
    // No jumps: the release starts from wherever the envelope is.
    EXPECT_LT(test::LargestStep(buffer), 0.01f);
}

TEST(SynthTest, AttackDecayRisesOnceThenFallsToSilence) {
    for (float curve : {1.0f, 3.0f, 8.0f}) {
        SCOPED_TRACE(curve);
        Buffer buffer = Ones(0.5f);
        Synth::ApplyAttackDecay(buffer, 0.01f, curve);
        // The peak sits at the end of the attack: 0.01 s is sample 441.
        const std::size_t top = Synth::SampleCount(0.01f);
        EXPECT_EQ(buffer.front(), 0.0f);
        EXPECT_EQ(buffer.back(), 0.0f);
        EXPECT_NEAR(buffer[top], 1.0f, 1e-6f);
        for (std::size_t i = 1; i <= top; ++i) ASSERT_GT(buffer[i], buffer[i - 1]);
        // The fall may be level between neighbours, while the rise must be strict: near the end of
        // a steep curve the steps get too small to insist on a difference.
        for (std::size_t i = top + 1; i < buffer.size(); ++i) ASSERT_LE(buffer[i], buffer[i - 1]);
    }
    // A steeper curve has less left halfway through.
    Buffer gentle = Ones(0.5f), steep = Ones(0.5f);
    Synth::ApplyAttackDecay(gentle, 0.01f, 1.0f);
    Synth::ApplyAttackDecay(steep, 0.01f, 6.0f);
    // Halfway through the note, the curve of 6 must have left less than a fifth of what the
    // straight curve of 1 has.
    EXPECT_LT(steep[steep.size() / 2], gentle[gentle.size() / 2] * 0.2f);
}

TEST(SynthTest, FadesTouchOnlyTheirEnds) {
    Buffer buffer = Ones(1.0f);
    Synth::FadeIn(buffer, 0.1f);
    Synth::FadeOut(buffer, 0.2f);
    EXPECT_EQ(buffer.front(), 0.0f);
    EXPECT_EQ(buffer.back(), 0.0f);
    EXPECT_NEAR(buffer[Synth::SampleCount(0.05f)], 0.5f, 1e-3f);
    // The fade-out is counted back from the last sample, so its halfway point lies 0.1 s before
    // the end.
    EXPECT_NEAR(buffer[buffer.size() - 1 - Synth::SampleCount(0.1f)], 0.5f, 1e-3f);
    EXPECT_EQ(buffer[Synth::SampleCount(0.5f)], 1.0f);
    // The fade-out starts at 0.8 s, so 0.75 s must still be exactly 1, with no rounding from a
    // needless multiplication.
    EXPECT_EQ(buffer[Synth::SampleCount(0.75f)], 1.0f);
}

// One filter setting and one test tone: `hz` is the pitch fed in, and the gains bound how much of
// its level may come out.
struct FilterCase {
    const char* name;
    std::function<void(Buffer&)> filter;
    float hz;
    double minGain;
    double maxGain;
};

TEST(SynthTest, FiltersPassAndStopTheRightFrequencies) {
    const FilterCase cases[] = {
        {"low-pass passes low", [](Buffer& b) { Synth::LowPass(b, 500.0f); }, 50.0f, 0.95, 1.01},
        {"low-pass stops high", [](Buffer& b) { Synth::LowPass(b, 500.0f); }, 10000.0f, 0.0, 0.1},
        {"high-pass passes high", [](Buffer& b) { Synth::HighPass(b, 500.0f); }, 10000.0f, 0.9, 1.05},
        {"high-pass stops low", [](Buffer& b) { Synth::HighPass(b, 500.0f); }, 30.0f, 0.0, 0.1},
        {"band-pass passes its centre", [](Buffer& b) { Synth::BandPass(b, 1000.0f, 5.0f); }, 1000.0f, 0.95, 1.05},
        {"band-pass stops below", [](Buffer& b) { Synth::BandPass(b, 1000.0f, 5.0f); }, 200.0f, 0.0, 0.1},
        {"band-pass stops above", [](Buffer& b) { Synth::BandPass(b, 1000.0f, 5.0f); }, 5000.0f, 0.0, 0.1},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buffer = Synth::Oscillator(Wave::Sine, c.hz, 0.5f);
        // Measured before filtering and over the same stretch as afterwards, so the ratio is the
        // filter's gain at this pitch alone.
        const double before = RmsOfPart(buffer, 0.5, 1.0);
        c.filter(buffer);
        const double gain = RmsOfPart(buffer, 0.5, 1.0) / before;  // the second half, once the filter has settled
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SynthTest, GlidingCutoffClosesOverTime) {
    Buffer closing = Synth::Noise(1.0f, 3);
    Synth::LowPass(closing, 8000.0f, 200.0f);
    // Noise holds all frequencies, so its level shows how wide the filter is open. A low-pass
    // gliding from 8000 down to 200 Hz lets less and less through.
    EXPECT_GT(RmsOfPart(closing, 0.0, 0.25), RmsOfPart(closing, 0.75, 1.0) * 2.0);
    Buffer opening = Synth::Noise(1.0f, 3);
    // A high-pass works the other way round: as its cutoff falls from 8000 to 100 Hz more gets
    // through, so the end is the louder part.
    Synth::HighPass(opening, 8000.0f, 100.0f);
    EXPECT_LT(RmsOfPart(opening, 0.0, 0.25) * 1.5, RmsOfPart(opening, 0.75, 1.0));
}

TEST(SynthTest, NormaliseHitsThePeakAndNeverGoesPastOne) {
    for (float peak : {0.25f, 0.8f, 1.0f, 1.5f}) {
        SCOPED_TRACE(peak);
        Buffer buffer = Synth::Oscillator(Wave::Saw, 333.0f, 0.1f);
        // Pushes the wave well past full scale first, so normalising has to turn it down here and
        // not just up.
        Synth::Gain(buffer, 3.7f);
        Synth::Normalize(buffer, peak);
        const float peakAfter = AudioClip("N", buffer).Peak();
        EXPECT_LE(peakAfter, 1.0f);
        // A peak of 1.5 is asked for in the last round and held at 1; the lower ones are met as
        // given.
        EXPECT_FLOAT_EQ(peakAfter, std::min(peak, 1.0f));
    }
    Buffer silent = Synth::Silence(0.1f);
    // Silence has a peak of 0, so scaling by target over peak would divide by zero. It has to stay
    // silent.
    Synth::Normalize(silent, 0.8f);
    EXPECT_EQ(AudioClip("S", silent).Peak(), 0.0f);
}

TEST(SynthTest, SoftClipStaysInsideOneAndLeavesQuietSoundsAlmostAlone) {
    Buffer loud = Synth::Oscillator(Wave::Sine, 200.0f, 0.1f);
    // Fifty times full scale drives the clipper hard: the peak comes close to 1 and does not reach
    // it.
    Synth::Gain(loud, 50.0f);
    Synth::SoftClip(loud, 2.0f);
    EXPECT_LT(AudioClip("L", loud).Peak(), 1.0f);
    EXPECT_GT(AudioClip("L", loud).Peak(), 0.99f);
    Buffer quiet = {0.01f, -0.02f, 0.0f};
    Synth::SoftClip(quiet);
    // Small values pass almost unchanged because the curve is nearly straight around zero, and
    // zero itself stays exactly zero.
    EXPECT_NEAR(quiet[0], 0.01f, 1e-5f);
    EXPECT_NEAR(quiet[1], -0.02f, 1e-5f);
    EXPECT_EQ(quiet[2], 0.0f);
}

TEST(SynthTest, MixIntoAddsAtTheOffsetAndGrows) {
    Buffer target(10, 1.0f);
    const Buffer source(Synth::SampleCount(0.001f), 0.5f);  // 44 samples
    Synth::MixInto(target, source, 0.0001f, 2.0f);          // starts at sample 4
    // The source starts at sample 4 and is 44 long, so the target grows from 10 to 48 samples.
    ASSERT_EQ(target.size(), 4 + source.size());
    EXPECT_EQ(target[3], 1.0f);
    // Where both overlap the gain applies to the source alone: 1 + 0.5 * 2 = 2. From sample 10 on
    // there was nothing in the target, so the source stands alone at 1.
    EXPECT_EQ(target[4], 2.0f);
    EXPECT_EQ(target[9], 2.0f);
    EXPECT_EQ(target[10], 1.0f);
    EXPECT_EQ(target.back(), 1.0f);
}

TEST(SynthTest, MixIntoLoopedWrapsPastTheEnd) {
    Buffer loop(100, 0.0f);
    const Buffer source(30, 1.0f);
    // Thirty samples from 80 on fill 80 to 99, and the remaining ten wrap to 0 to 9. The buffer
    // keeps its length, as a loop must or its timing would shift.
    Synth::MixIntoLooped(loop, source, 80.0f / kSampleRate);
    ASSERT_EQ(loop.size(), 100u);
    EXPECT_EQ(loop[79], 0.0f);
    EXPECT_EQ(loop[80], 1.0f);
    EXPECT_EQ(loop[99], 1.0f);
    EXPECT_EQ(loop[0], 1.0f);
    EXPECT_EQ(loop[9], 1.0f);
    EXPECT_EQ(loop[10], 0.0f);
}

// Holds a function and not a finished clip, so that a test can make the same sound twice and
// compare.
struct RecipeCase {
    const char* name;
    std::function<AudioClip()> make;
    float seconds;
};

std::vector<RecipeCase> Recipes() {
    // Static, so the lambda can use it without a capture and it is still there when the recipe
    // runs, after this function has returned.
    static const float kNotes[] = {523.25f, 659.25f, 783.99f};
    return {
        {"Tone", [] { return Synth::Tone("Tone", Wave::Triangle, 440.0f, 0.4f); }, 0.4f},
        {"Sweep", [] { return Synth::Sweep("Sweep", Wave::Square, 900.0f, 300.0f, 0.6f, 0.5f); }, 0.6f},
        {"Arpeggio", [] { return Synth::Arpeggio("Arpeggio", Wave::Sine, kNotes, 0.1f); }, 0.4f},
        {"NoiseBurst", [] { return Synth::NoiseBurst("NoiseBurst", 0.3f, 2000.0f, 9); }, 0.3f},
        {"Click", [] { return Synth::Click("Click", 3000.0f, 4); }, 0.05f},
        {"Chime", [] { return Synth::Chime("Chime", 1200.0f, 0.8f, 0.6f); }, 0.8f},
    };
}

TEST(SynthTest, RecipesAreFinishedClips) {
    for (const RecipeCase& recipe : Recipes()) {
        SCOPED_TRACE(recipe.name);
        const AudioClip clip = recipe.make();
        EXPECT_EQ(clip.Name(), recipe.name);
        EXPECT_EQ(clip.SampleRate(), kSampleRate);
        EXPECT_NEAR(clip.Length(), recipe.seconds, 1e-3f);
        EXPECT_GT(clip.Peak(), 0.1f);
        EXPECT_LE(clip.Peak(), 1.0f);
        EXPECT_TRUE(test::AllFinite(clip.Samples()));
        // Silent at both ends, so no recipe clicks when it starts or is cut off.
        EXPECT_NEAR(clip.Samples().front(), 0.0f, 1e-3f);
        EXPECT_NEAR(clip.Samples().back(), 0.0f, 1e-3f);
        // Makes the clip a second time; the recipes with noise pass this because they are given a
        // fixed seed.
        EXPECT_EQ(recipe.make().Samples(), clip.Samples());  // deterministic
    }
}

TEST(SynthTest, ToneSoundsAtItsFrequencyAndPeak) {
    for (Wave wave : kWaves) {
        SCOPED_TRACE(WaveName(wave));
        const AudioClip clip = Synth::Tone("A", wave, 440.0f, 0.5f, 0.7f);
        // Leaves out the first and last tenth, where the tone fades. The remaining 0.4 s puts one
        // crossing at 1.25 Hz, well within the 5 Hz allowed.
        EXPECT_NEAR(ZeroCrossingHzOfPart(clip.Samples(), 0.1, 0.9, kSampleRate), 440.0, 5.0);
        // The requested peak must hold for the finished clip, after the envelope has shaped the
        // wave.
        EXPECT_FLOAT_EQ(clip.Peak(), 0.7f);
    }
}

TEST(SynthTest, SweepsGlideTheWayTheyAreAsked) {
    const AudioClip falling = Synth::Sweep("Down", Wave::Triangle, 1200.0f, 300.0f, 0.8f);
    // Compares the first quarter with the last, as the glide test does. The pitch changes fourfold
    // in all, so a factor of 1.5 leaves ample room.
    EXPECT_GT(ZeroCrossingHzOfPart(falling.Samples(), 0.0, 0.25, kSampleRate),
              ZeroCrossingHzOfPart(falling.Samples(), 0.75, 1.0, kSampleRate) * 1.5);
    const AudioClip rising = Synth::Sweep("Up", Wave::Saw, 300.0f, 1200.0f, 0.8f);
    EXPECT_LT(ZeroCrossingHzOfPart(rising.Samples(), 0.0, 0.25, kSampleRate) * 1.5,
              ZeroCrossingHzOfPart(rising.Samples(), 0.75, 1.0, kSampleRate));
}

TEST(SynthTest, ArpeggioPlaysItsNotesInOrder) {
    const float notes[] = {400.0f, 800.0f, 1600.0f};
    const AudioClip clip = Synth::Arpeggio("Up", Wave::Sine, notes, 0.2f);
    const int rate = clip.SampleRate();
    // Each note's stretch, away from the overlaps, is at that note's pitch.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Notes start 0.2 s apart. The second is measured from 0.22 to 0.34 s, past its own start
        // and well before the third comes in at 0.4 s.
        const std::size_t from = Synth::SampleCount(0.2f * static_cast<float>(i) + 0.02f);
        const std::size_t to = Synth::SampleCount(0.2f * static_cast<float>(i) + 0.14f);
        EXPECT_NEAR(test::ZeroCrossingHz(clip.Samples(), from, to, rate), notes[i], notes[i] * 0.03);
    }
}

TEST(SynthTest, ChimeRingsAtItsPitchAndDiesAway) {
    const AudioClip clip = Synth::Chime("Bell", 880.0f, 1.0f);
    // Compares two stretches of equal length, with the later one starting halfway through, to show
    // that the level falls as the bell rings.
    EXPECT_GT(RmsOfPart(clip.Samples(), 0.0, 0.25), RmsOfPart(clip.Samples(), 0.5, 0.75) * 2.0);
    // Once the quick upper partials have gone, the fundamental is what is left.
    EXPECT_NEAR(ZeroCrossingHzOfPart(clip.Samples(), 0.4, 0.8, kSampleRate), 880.0, 20.0);
}

TEST(SynthTest, ChimeTooHighForItsPartialsStillRings) {
    // Half the sample rate is 22050 Hz, so at 6000 Hz a partial above about 3.7 times the
    // fundamental cannot be represented. The chime must still be audible and free of infinite or
    // undefined samples.
    const AudioClip clip = Synth::Chime("High", 6000.0f, 0.3f);
    EXPECT_GT(clip.Peak(), 0.1f);
    EXPECT_TRUE(test::AllFinite(clip.Samples()));
}

}  // namespace
}  // namespace engine
