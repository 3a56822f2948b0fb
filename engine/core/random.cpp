#include "engine/core/random.hpp"

#include <random>

namespace engine {

namespace {

struct Xorshift128 {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;

    void Seed(std::uint32_t seed) {
        // Spread the seed over the four words the usual way (Mersenne Twister initialisation).
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    std::uint32_t Next() {
        std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

Xorshift128& Shared() {
    static Xorshift128 generator = [] {
        Xorshift128 g;
        g.Seed(static_cast<std::uint32_t>(std::random_device{}()));
        return g;
    }();
    return generator;
}

std::mt19937_64& KeySource() {
    static std::mt19937_64 source{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return source;
}

}  // namespace

namespace Random {
void InitState(std::int32_t seed) { Shared().Seed(static_cast<std::uint32_t>(seed)); }
std::uint32_t NextUInt() { return Shared().Next(); }
float Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }
float Range(float min, float max) {
    float t = Value();
    return t >= 1.0f ? max : min + (max - min) * t;
}
int Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}
}  // namespace Random

namespace RandomKeys {
Key128 Next() {
    Key128 key;
    key.high = KeySource()();
    key.low = KeySource()();
    return key;
}
void Seed(std::uint64_t seed) { KeySource().seed(seed); }
}  // namespace RandomKeys

}  // namespace engine
