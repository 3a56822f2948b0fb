#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {
    // The clip never changes, so its level is measured once here rather than on every query.
    double sumOfSquares = 0.0;
    for (float sample : _samples) {
        _peak = std::max(_peak, std::fabs(sample));
        sumOfSquares += static_cast<double>(sample) * sample;
    }
    if (!_samples.empty()) _rms = static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(_samples.size())));
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate);
}

AudioClip AudioClip::Resampled(int sampleRate) const {
    if (sampleRate <= 0 || sampleRate == _sampleRate || _samples.empty()) {
        return AudioClip(_name, _samples, sampleRate > 0 ? sampleRate : _sampleRate);
    }
    const double ratio = static_cast<double>(_sampleRate) / sampleRate;
    const auto count = static_cast<std::size_t>(std::llround(static_cast<double>(_samples.size()) / ratio));
    std::vector<float> out(std::max<std::size_t>(count, 1));
    const std::size_t last = _samples.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto index = std::min(static_cast<std::size_t>(position), last);
        const auto next = std::min(index + 1, last);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        out[i] = _samples[index] + (_samples[next] - _samples[index]) * fraction;
    }
    return AudioClip(_name, std::move(out), sampleRate);
}

std::vector<std::int16_t> AudioClip::ToS16Stereo() const {
    std::vector<std::int16_t> out(_samples.size() * 2);
    for (std::size_t i = 0; i < _samples.size(); ++i) {
        // NaN would survive std::clamp, so it is mapped to silence explicitly.
        const float sample = std::isnan(_samples[i]) ? 0.0f : std::clamp(_samples[i], -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        out[2 * i] = value;
        out[2 * i + 1] = value;
    }
    return out;
}

}  // namespace engine
