#include "engine/render/surface_grain.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A value at a lattice point of a grid `period` points across that wraps round, from the seed alone.
float LatticeValue(int x, int y, int period, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>((x % period + period) % period) * 0x8da6b343u ^
                      static_cast<std::uint32_t>((y % period + period) % period) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Smooth value noise over a grid of `period` cells across the square that wraps round,
// its lattice values drawn once.
class Octave {
public:
    Octave(int period, std::uint32_t seed) : _period(period), _values(static_cast<std::size_t>(period) * period) {
        for (int y = 0; y < period; ++y)
            for (int x = 0; x < period; ++x) _values[static_cast<std::size_t>(y) * period + x] = LatticeValue(x, y, period, seed);
    }
    // At u, v in 0..1 across the square.
    float At(float u, float v) const {
        const float x = u * static_cast<float>(_period), y = v * static_cast<float>(_period);
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
        const float top = Value(x0, y0) * (1 - fx) + Value(x0 + 1, y0) * fx;
        const float bottom = Value(x0, y0 + 1) * (1 - fx) + Value(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

private:
    float Value(int x, int y) const {
        return _values[static_cast<std::size_t>(y % _period) * _period + static_cast<std::size_t>(x % _period)];
    }
    int _period;
    std::vector<float> _values;
};

}  // namespace

std::vector<std::uint8_t> SurfaceGrain::Make(std::uint32_t seed) {
    constexpr int n = kSize;
    const Octave blotches(4, seed), mottle(16, seed + 1), fibres(128, seed + 2);
    std::vector<float> values(static_cast<std::size_t>(n) * n);
    double sum = 0.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            // Soft blotches, a finer mottle and the fibres: every octave wraps at the square's edge.
            const float value = 0.45f * blotches.At(u, v) + 0.30f * mottle.At(u, v) + 0.25f * fibres.At(u, v);
            values[static_cast<std::size_t>(y) * n + x] = value;
            sum += value;
        }
    const float mean = static_cast<float>(sum / static_cast<double>(values.size()));
    std::vector<std::uint8_t> pixels(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0f + 255.0f * (values[i] - mean)), 0L, 255L));
    return pixels;
}

}  // namespace engine
