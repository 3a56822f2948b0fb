// Random draws. Every world has a stream of its own (seedable); `Random::*`
// draws from the stream of the world being stepped, loaded or instantiated
// into, so a level played in a world of its own never moves the game's
// sequence. Outside every world (a tool, plain functions under test) they use
// the process's own stream. The generator is our own xorshift128 so a seed
// gives the same sequence on every platform. A separate source gives fresh
// random 128-bit keys.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// One seedable sequence of 32-bit draws.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 0) { Seed(seed); }
    // Restarts the sequence from a seed.
    void Seed(std::uint32_t seed);
    std::uint32_t Next();

private:
    std::uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

namespace Random {
// Restarts the stream of the world in use (see World::Current) from a seed.
void InitState(std::int32_t seed);
// A float in [0, 1], both ends included.
float Value();
// A float in [min, max], both ends included.
float Range(float min, float max);
// An integer in [min, max): the upper bound is excluded; min when max <= min.
int Range(int min, int max);
// The raw next 32 bits of the stream.
std::uint32_t NextUInt();
// The stream the draws above come from now.
RandomStream& Stream();
}  // namespace Random

struct Key128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Key128&, const Key128&) = default;
};

namespace RandomKeys {
// A fresh random 128-bit key. Drawing keys never changes any random stream.
Key128 Next();
// Seeds the key source (headless runs are deterministic for a given seed).
void Seed(std::uint64_t seed);
}  // namespace RandomKeys

}  // namespace engine
