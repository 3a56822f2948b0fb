/*
 * Draws numbers from a four-word xorshift state and shapes them into floats and integers. The
 * functions in Random reach a state through Stream(), which takes the current world's or, with no
 * world, one seeded from the system on first use. Keys come from a generator of their own.
 */
#include "engine/core/random.hpp"

#include <random>

#include "engine/core/world.hpp"

namespace engine {

void RandomStream::Seed(std::uint32_t seed) {
    // Spread the seed over the four words the usual way (Mersenne Twister initialisation).
    _x = seed;
    // The added 1 keeps the four words from all being zero, a state xorshift can't leave: seed 0
    // gives _y = 1.
    _y = _x * 1812433253u + 1u;
    _z = _y * 1812433253u + 1u;
    _w = _z * 1812433253u + 1u;
}

std::uint32_t RandomStream::Next() {
    std::uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

namespace {

RandomStream& ProcessStream() {
    static RandomStream stream(static_cast<std::uint32_t>(std::random_device{}()));
    return stream;
}

std::mt19937_64& KeySource() {
    static std::mt19937_64 source{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return source;
}

}  // namespace

namespace Random {
RandomStream& Stream() {
    World* world = World::CurrentOrNull();
    return world ? world->RandomState() : ProcessStream();
}
void InitState(std::int32_t seed) { Stream().Seed(static_cast<std::uint32_t>(seed)); }
std::uint32_t NextUInt() { return Stream().Next(); }
// Keeps 23 bits, which a float holds exactly, and divides by their largest value, so 1 itself can
// come up.
float Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }
float Range(float min, float max) {
    float t = Value();
    // Gives max itself at the top, where the sum could round to a neighbour.
    return t >= 1.0f ? max : min + (max - min) * t;
}
int Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits, since the distance may not fit an int. For 3 to 7 the span is 4, and a
    // draw of 10 gives 3 + 2 = 5.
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
