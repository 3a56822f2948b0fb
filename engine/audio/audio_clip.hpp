// AudioClip: a named, immutable piece of mono sound, float samples in [-1, 1]
// at its own sample rate. Our sounds are synthesised, and handed around as
// std::shared_ptr<const AudioClip>, so every player of a sound shares one copy
// of its samples.
//
// A clip may be made from a recipe: then its samples are synthesised the first
// time anything needs them (a sound device playing it, its level, its length),
// once, by whichever thread asks first; others wait for that one. A clip whose
// recipe states its length answers Length, SampleCount and Empty without being
// made, so a run that only keeps the time of a voice (a headless run) never
// synthesises it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The rate our synthesised clips use, in samples per second.
    static constexpr int kDefaultSampleRate = 44100;
    // Makes a clip's mono samples.
    using Recipe = std::function<std::vector<float>()>;

    // An empty clip named "" at the default rate.
    AudioClip() = default;
    // A clip of these mono samples at sampleRate samples per second (values <= 0 use the default rate).
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A clip whose samples recipe makes when they are first needed. When sampleCount is
    // given it is the number of samples the recipe makes, known before it runs.
    static std::shared_ptr<const AudioClip> FromRecipe(std::string name, Recipe recipe,
                                                       int sampleRate = kDefaultSampleRate,
                                                       std::optional<std::size_t> sampleCount = std::nullopt);
    // Copies and moves carry the samples (a clip not made yet is made first).
    AudioClip(const AudioClip& other);
    AudioClip(AudioClip&& other);
    AudioClip& operator=(const AudioClip& other);
    AudioClip& operator=(AudioClip&& other);
    ~AudioClip() = default;

    // The clip's name, as the sound library and the logs call it.
    const std::string& Name() const { return _name; }
    // Length in seconds.
    float Length() const;
    // Samples per second.
    int SampleRate() const { return _sampleRate; }
    // The mono samples, nominally in [-1, 1].
    const std::vector<float>& Samples() const;
    // Number of samples (one per channel-less frame).
    std::size_t SampleCount() const;
    bool Empty() const { return SampleCount() == 0; }
    // Largest absolute sample value (0 for an empty clip).
    float Peak() const;
    // Root mean square of the samples (0 for an empty clip).
    float Rms() const;

    // True once the samples exist: always for a clip made from samples, after the first
    // need of them for a clip made from a recipe.
    bool Made() const { return _made.load(std::memory_order_acquire); }
    // Makes the samples now when they are not there yet (any thread; safe to call often).
    void Make() const;

    // The same sound at another rate (linear interpolation), e.g. the sound device's rate.
    AudioClip Resampled(int sampleRate) const;
    // Interleaved signed 16-bit stereo (left, right, left, ...) at the clip's own rate,
    // clamped to [-1, 1] first. Mix_QuickLoad_RAW does not copy, so keep the vector alive
    // for as long as the chunk made from it.
    std::vector<std::int16_t> ToS16Stereo() const;

private:
    // The recipe of a clip not made yet, and the once that makes it.
    struct Pending {
        Recipe recipe;
        std::once_flag once;
    };

    AudioClip(std::string name, Recipe recipe, int sampleRate, std::optional<std::size_t> sampleCount);
    void Measure() const;
    void TakeFrom(const AudioClip& other);

    std::string _name;
    int _sampleRate = kDefaultSampleRate;
    std::optional<std::size_t> _statedCount;  // the recipe's sample count, when it was given
    std::shared_ptr<Pending> _pending;        // null for a clip made from samples
    mutable std::atomic<bool> _made{true};
    mutable std::vector<float> _samples;
    mutable float _peak = 0.0f;
    mutable float _rms = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
