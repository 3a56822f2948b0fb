/*
 * Checks audio clips made in two ways: from ready samples and from a recipe that supplies them
 * later. The first group compares measurements, 16-bit stereo conversion and resampling with
 * values worked out from generated sines or short hand-written lists. The second group wraps the
 * recipe in a run counter, which shows when the samples are made and that repeated, concurrent or
 * copying use makes them once.
 */
#include "engine/audio/audio_clip.hpp"

#include <atomic>
#include <cmath>
#include <memory>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The phase is worked out afresh from the index in double precision, so rounding errors do not
// build up along a long clip.
std::vector<float> SineSamples(float hz, int sampleRate, std::size_t count, float amplitude = 1.0f) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
    }
    return samples;
}

// Counts sign changes, with zero taken as positive. A sine crosses twice per cycle, so half the
// count over one second is its frequency in hertz.
int ZeroCrossings(const std::vector<float>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    }
    return crossings;
}

TEST(AudioClipTest, MeasuresLengthPeakAndRms) {
    // 11025 samples at 22050 per second last 0.5 seconds, which is 50 whole cycles of 100 Hz. Over
    // whole cycles a sine's RMS is its amplitude divided by the square root of 2, here about
    // 0.354.
    const AudioClip clip("Hum", SineSamples(100.0f, 22050, 11025, 0.5f), 22050);
    EXPECT_EQ(clip.Name(), "Hum");
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    EXPECT_NEAR(clip.Peak(), 0.5f, 1e-4f);
    EXPECT_NEAR(clip.Rms(), 0.5f / std::sqrt(2.0f), 1e-3f);
}

TEST(AudioClipTest, PeakCountsNegativeSamples) {
    const AudioClip clip("Dip", {0.1f, -0.75f, 0.3f});
    EXPECT_FLOAT_EQ(clip.Peak(), 0.75f);
}

// With no samples there is nothing to average, and the RMS must still come out as 0, not as the
// NaN of a division by zero.
TEST(AudioClipTest, EmptyClipIsSilentAndHasNoLength) {
    const AudioClip clip("Nothing", {});
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Length(), 0.0f);
    EXPECT_EQ(clip.Peak(), 0.0f);
    EXPECT_EQ(clip.Rms(), 0.0f);
    EXPECT_TRUE(clip.ToS16Stereo().empty());
}

TEST(AudioClipTest, NonPositiveRateFallsBackToTheDefault) {
    EXPECT_EQ(AudioClip("Odd", {0.0f}, 0).SampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_EQ(AudioClip("Odd", {0.0f}, -5).SampleRate(), AudioClip::kDefaultSampleRate);
}

// Each sample appears twice, for left and right. Scaling is by 32767 with rounding, so 0.5 gives
// 16383.5 and then 16384. Values beyond the range stop at 32767 or -32767, so -32768 is not
// reached, and NaN becomes silence.
TEST(AudioClipTest, S16StereoDuplicatesEachSampleAndClampsOutOfRangeValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioClip clip("Edges", {0.0f, 0.5f, -0.5f, 1.5f, -2.0f, nan});
    const std::vector<std::int16_t> expected = {0, 0, 16384, 16384, -16384, -16384,
                                                32767, 32767, -32767, -32767, 0, 0};
    EXPECT_EQ(clip.ToS16Stereo(), expected);
}

TEST(AudioClipTest, ResamplingKeepsLengthAndPitch) {
    const AudioClip clip("A", SineSamples(440.0f, 44100, 44100), 44100);
    // One rate halves the sample count and the other raises it. The pitch is read from the zero
    // crossings, within 2 Hz of 440.
    for (int rate : {22050, 48000}) {
        SCOPED_TRACE(rate);
        const AudioClip resampled = clip.Resampled(rate);
        EXPECT_EQ(resampled.SampleRate(), rate);
        EXPECT_EQ(resampled.Name(), "A");
        EXPECT_NEAR(resampled.Length(), 1.0f, 1e-3f);
        EXPECT_NEAR(ZeroCrossings(resampled.Samples()) / 2.0, 440.0, 2.0);
        EXPECT_LE(resampled.Peak(), 1.0f);
    }
}

TEST(AudioClipTest, ResamplingToTheSameRateCopiesTheSamples) {
    const AudioClip clip("Same", {0.1f, 0.2f, 0.3f}, 44100);
    // Exact equality is meant: at an unchanged rate no interpolation may alter the values.
    EXPECT_EQ(clip.Resampled(44100).Samples(), clip.Samples());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A clip from a recipe that counts how often it ran.
struct CountedRecipe {
    // The counter is shared because the recipe captures its own pointer to it, so copies of the
    // recipe still count in one place. It is atomic for the test that asks from several threads.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    AudioClip::Recipe Recipe(std::vector<float> samples) const {
        return [runs = runs, samples] {
            ++*runs;
            return samples;
        };
    }
};

TEST(AudioClipRecipeTest, IsMadeOnceWhenItsSamplesAreFirstNeeded) {
    CountedRecipe counted;
    const AudioClipPtr clip = AudioClip::FromRecipe("Hum", counted.Recipe({0.5f, -0.25f, 0.0f, 0.0f}), 4);
    EXPECT_FALSE(clip->Made());
    EXPECT_EQ(clip->Name(), "Hum");
    EXPECT_EQ(clip->SampleRate(), 4);
    EXPECT_EQ(*counted.runs, 0) << "naming a clip makes nothing";

    // No length was given, so asking for it has to run the recipe: 4 samples at rate 4 make 1
    // second.
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f) << "a length not stated is the made samples'";
    EXPECT_TRUE(clip->Made());
    EXPECT_FLOAT_EQ(clip->Peak(), 0.5f);
    EXPECT_EQ(clip->Samples().size(), 4u);
    EXPECT_EQ(clip->ToS16Stereo().size(), 8u);
    EXPECT_EQ(*counted.runs, 1) << "made once, whatever asks afterwards";
}

// The last argument states the count up front: 8 samples at rate 4 are 2 seconds. Length, count
// and emptiness are answered from it, and the recipe first runs at Make.
TEST(AudioClipRecipeTest, AStatedLengthTimesTheClipWithoutMakingIt) {
    CountedRecipe counted;
    const AudioClipPtr clip = AudioClip::FromRecipe("Loop", counted.Recipe(std::vector<float>(8, 0.1f)), 4, 8);
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    EXPECT_EQ(clip->SampleCount(), 8u);
    EXPECT_FALSE(clip->Empty());
    EXPECT_EQ(*counted.runs, 0);
    EXPECT_FALSE(clip->Made());
    clip->Make();
    EXPECT_TRUE(clip->Made());
    EXPECT_FLOAT_EQ(clip->Rms(), 0.1f);
    EXPECT_EQ(*counted.runs, 1);
}

// Eight threads race for a clip not yet made; one run must serve them all, and none may see partly
// filled samples.
TEST(AudioClipRecipeTest, ThreadsAskingTogetherShareOneMaking) {
    CountedRecipe counted;
    const AudioClipPtr clip = AudioClip::FromRecipe("Busy", counted.Recipe(std::vector<float>(4096, 0.3f)));
    std::vector<std::thread> askers;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i)
        askers.emplace_back([&] {
            // Threads only count mismatches here; the expectations follow after every join.
            // Comparing 0.3f exactly is sound, as the peak is one of the samples unchanged.
            if (clip->Samples().size() != 4096u || clip->Peak() != 0.3f) ++wrong;
        });
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(*counted.runs, 1);
    EXPECT_EQ(wrong, 0) << "every thread saw the finished samples";
}

// Copying makes the original first, so both hold finished samples and the recipe does not run
// again for the copy.
TEST(AudioClipRecipeTest, ACopyOfAClipNotMadeCarriesItsSamples) {
    CountedRecipe counted;
    const AudioClipPtr clip = AudioClip::FromRecipe("Copy", counted.Recipe({0.25f, 0.5f}));
    const AudioClip copy = *clip;
    EXPECT_TRUE(copy.Made());
    EXPECT_EQ(copy.Samples(), clip->Samples());
    EXPECT_FLOAT_EQ(copy.Peak(), 0.5f);
    EXPECT_EQ(*counted.runs, 1);
}

}  // namespace
}  // namespace engine
