// Measurements the audio tests share: pitch by zero crossings, level of a stretch
// of samples, and checks for values a mixer must never receive.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine::test {

// Zero crossings per second between two sample indices, halved: the frequency in Hz
// of a signal whose fundamental dominates. Exact zeros do not count as a crossing.
inline double ZeroCrossingHz(const std::vector<float>& samples, std::size_t from, std::size_t to, int sampleRate) {
    to = std::min(to, samples.size());
    if (to <= from + 1) return 0.0;
    int crossings = 0;
    int lastSign = 0;
    for (std::size_t i = from; i < to; ++i) {
        const int sign = samples[i] > 0.0f ? 1 : (samples[i] < 0.0f ? -1 : 0);
        if (sign == 0) continue;
        if (lastSign != 0 && sign != lastSign) ++crossings;
        lastSign = sign;
    }
    const double seconds = static_cast<double>(to - from) / sampleRate;
    return crossings / 2.0 / seconds;
}

// Zero-crossing frequency of a fraction [start, end) of the samples (0..1).
inline double ZeroCrossingHzOfPart(const std::vector<float>& samples, double start, double end, int sampleRate) {
    const auto n = static_cast<double>(samples.size());
    return ZeroCrossingHz(samples, static_cast<std::size_t>(start * n), static_cast<std::size_t>(end * n), sampleRate);
}

// Root mean square of a fraction [start, end) of the samples (0..1).
inline double RmsOfPart(const std::vector<float>& samples, double start, double end) {
    const auto n = static_cast<double>(samples.size());
    const auto from = static_cast<std::size_t>(start * n);
    const auto to = std::min(static_cast<std::size_t>(end * n), samples.size());
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline bool AllFinite(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); });
}

// Largest step between neighbouring samples.
inline float LargestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
}

}  // namespace engine::test
