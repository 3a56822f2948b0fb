// The shared random generator (one sequence for the whole game, seedable) and a
// separate source of fresh random 128-bit keys. The generator is our own
// xorshift128 so a seed gives the same sequence on every platform.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

namespace Random {
// Restarts the shared sequence from a seed.
void InitState(std::int32_t seed);
// A float in [0, 1], both ends included.
float Value();
// A float in [min, max], both ends included.
float Range(float min, float max);
// An integer in [min, max): the upper bound is excluded; min when max <= min.
int Range(int min, int max);
// The raw next 32 bits of the shared sequence.
std::uint32_t NextUInt();
}  // namespace Random

struct Key128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Key128&, const Key128&) = default;
};

namespace RandomKeys {
// A fresh random 128-bit key. Drawing keys never changes the shared sequence.
Key128 Next();
// Seeds the key source (headless runs are deterministic for a given seed).
void Seed(std::uint64_t seed);
}  // namespace RandomKeys

}  // namespace engine
