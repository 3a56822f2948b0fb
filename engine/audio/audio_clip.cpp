/*
 * Holds mono samples that are either given at construction or made by a recipe when first needed.
 * Samples, Peak and Rms go through Make, which runs the recipe once, measures the result and then
 * marks the clip as made. SampleCount and Length can answer from a stated count before that,
 * without running the recipe. Copies force the making first, so they hold finished samples and
 * share no pending state.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Guarantees a positive rate, which Length and Resampled divide by.
int RateOrDefault(int sampleRate) { return sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate; }
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _sampleRate(RateOrDefault(sampleRate)), _samples(std::move(samples)) {
    Measure();
}

AudioClip::AudioClip(std::string name, Recipe recipe, int sampleRate, std::optional<std::size_t> sampleCount)
    : _name(std::move(name)), _sampleRate(RateOrDefault(sampleRate)), _statedCount(sampleCount) {
    if (!recipe) return;  // nothing to make: an empty clip
    _pending = std::make_shared<Pending>();
    _pending->recipe = std::move(recipe);
    _made = false;
}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(std::string name, Recipe recipe, int sampleRate,
                                                      std::optional<std::size_t> sampleCount) {
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(recipe), sampleRate, sampleCount));
}

AudioClip::AudioClip(const AudioClip& other) { TakeFrom(other); }
// A move copies as well, because TakeFrom reads from a const reference; the source keeps its
// samples.
AudioClip::AudioClip(AudioClip&& other) { TakeFrom(other); }

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this != &other) TakeFrom(other);
    return *this;
}

AudioClip& AudioClip::operator=(AudioClip&& other) {
    if (this != &other) TakeFrom(other);
    return *this;
}

void AudioClip::TakeFrom(const AudioClip& other) {
    // Must come first, or a clip still waiting for its recipe would be copied without samples. The
    // stated count is then dropped, as the real size is known.
    other.Make();
    _name = other._name;
    _sampleRate = other._sampleRate;
    _statedCount.reset();
    _pending.reset();
    _samples = other._samples;
    _peak = other._peak;
    _rms = other._rms;
    _made = true;
}

void AudioClip::Make() const {
    if (Made()) return;
    // Threads that arrive together wait here while one runs the recipe. If the recipe throws, the
    // flag stays unset and the next call tries again.
    std::call_once(_pending->once, [this] {
        _samples = _pending->recipe();
        _pending->recipe = nullptr;  // what it captured goes now, not with the clip
        Measure();
        // Stored last and with release order, so a thread that reads true with acquire order also
        // sees the finished samples and levels.
        _made.store(true, std::memory_order_release);
    });
}

void AudioClip::Measure() const {
    // The clip never changes, so its level is measured once here rather than on every query.
    double sumOfSquares = 0.0;
    _peak = 0.0f;
    for (float sample : _samples) {
        _peak = std::max(_peak, std::fabs(sample));
        // Summed as doubles, so small squares are not lost against a large total in a long clip.
        // Samples 0.6 and -0.8 give a peak of 0.8 and an RMS of about 0.707.
        sumOfSquares += static_cast<double>(sample) * sample;
    }
    _rms = _samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(_samples.size())));
}

const std::vector<float>& AudioClip::Samples() const {
    Make();
    return _samples;
}

std::size_t AudioClip::SampleCount() const {
    // The stated count holds until the samples exist; from then on their real number is returned.
    if (!Made() && _statedCount) return *_statedCount;
    return Samples().size();
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(SampleCount()) / _sampleRate);
}

float AudioClip::Peak() const {
    Make();
    return _peak;
}

float AudioClip::Rms() const {
    Make();
    return _rms;
}

AudioClip AudioClip::Resampled(int sampleRate) const {
    const std::vector<float>& samples = Samples();
    if (sampleRate <= 0 || sampleRate == _sampleRate || samples.empty()) {
        return AudioClip(_name, samples, sampleRate > 0 ? sampleRate : _sampleRate);
    }
    // Source samples per output sample: going from 44100 to 22050 gives 2, so four samples become
    // two, read at positions 0 and 2.
    const double ratio = static_cast<double>(_sampleRate) / sampleRate;
    const auto count = static_cast<std::size_t>(std::llround(static_cast<double>(samples.size()) / ratio));
    // At least one sample is kept, as a very short clip could otherwise round down to none.
    std::vector<float> out(std::max<std::size_t>(count, 1));
    const std::size_t last = samples.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto index = std::min(static_cast<std::size_t>(position), last);
        // Past the final sample both indices stay on it, so its value is held. Doubling the rate
        // of samples 0 and 1 reads positions 0, 0.5, 1 and 1.5 and gives 0, 0.5, 1 and 1.
        const auto next = std::min(index + 1, last);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        out[i] = samples[index] + (samples[next] - samples[index]) * fraction;
    }
    return AudioClip(_name, std::move(out), sampleRate);
}

std::vector<std::int16_t> AudioClip::ToS16Stereo() const {
    const std::vector<float>& samples = Samples();
    std::vector<std::int16_t> out(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN would survive std::clamp, so it is mapped to silence explicitly.
        const float sample = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric and in range: 1 becomes 32767 and -1 becomes
        // -32767.
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        // Left and right are interleaved and carry the same value, so sample i fills places 2i and
        // 2i + 1.
        out[2 * i] = value;
        out[2 * i + 1] = value;
    }
    return out;
}

}  // namespace engine
