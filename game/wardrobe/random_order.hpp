// The wardrobe's random draws: each candidate gets a fresh random 128-bit key and
// the candidates are sorted by it, which puts them in a uniformly random order.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"

template <class T> void PutInRandomOrder(std::vector<T>& candidates) {
    std::vector<std::pair<engine::Key128, T>> keyed;
    keyed.reserve(candidates.size());
    for (T& candidate : candidates) keyed.emplace_back(engine::RandomKeys::Next(), std::move(candidate));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) candidates[i] = std::move(keyed[i].second);
}
