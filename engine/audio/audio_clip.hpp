// AudioClip: a named, immutable piece of mono sound, float samples in [-1, 1]
// at its own sample rate. Our sounds are synthesised at start-up and handed
// around as std::shared_ptr<const AudioClip>, so every player of a sound shares
// one copy of its samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The rate our synthesised clips use, in samples per second.
    static constexpr int kDefaultSampleRate = 44100;

    // An empty clip named "" at the default rate.
    AudioClip() = default;
    // A clip of these mono samples at sampleRate samples per second (values <= 0 use the default rate).
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    // The clip's name, as the sound library and the logs call it.
    const std::string& Name() const { return _name; }
    // Length in seconds.
    float Length() const;
    // Samples per second.
    int SampleRate() const { return _sampleRate; }
    // The mono samples, nominally in [-1, 1].
    const std::vector<float>& Samples() const { return _samples; }
    // Number of samples (one per channel-less frame).
    std::size_t SampleCount() const { return _samples.size(); }
    bool Empty() const { return _samples.empty(); }
    // Largest absolute sample value (0 for an empty clip).
    float Peak() const { return _peak; }
    // Root mean square of the samples (0 for an empty clip).
    float Rms() const { return _rms; }

    // The same sound at another rate (linear interpolation), e.g. the mixer device's rate.
    AudioClip Resampled(int sampleRate) const;
    // Interleaved signed 16-bit stereo (left, right, left, ...) at the clip's own rate,
    // clamped to [-1, 1] first. Mix_QuickLoad_RAW does not copy, so keep the vector alive
    // for as long as the chunk made from it.
    std::vector<std::int16_t> ToS16Stereo() const;

private:
    std::string _name;
    std::vector<float> _samples;
    int _sampleRate = kDefaultSampleRate;
    float _peak = 0.0f;
    float _rms = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
