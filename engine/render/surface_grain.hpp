// SurfaceGrain: the fine, even grain of the board's cloth, made at start
// instead of drawn: a square of grey values that tiles seamlessly (its left
// edge runs on from its right, its top from its bottom), soft blotches under
// a finer fibre noise, averaging mid grey (128) so a material that lays it on
// brightens and darkens its colour alike. The same seed gives the same grain.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct SurfaceGrain {
    static constexpr int kSize = 256;  // pixels across and down

    // kSize * kSize grey values, rows from the top.
    static std::vector<std::uint8_t> Make(std::uint32_t seed = 1);
};

}  // namespace engine
