/*
 * Keeps one process-wide table of 32 names, built on first use with three entries filled in, which
 * SetName changes and both lookups read.
 */
#include "engine/core/layers.hpp"

#include <array>

namespace engine::Layers {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
    // When two layers share a name the lowest index wins. An empty name is refused, or it would
    // match the first unnamed slot.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<std::size_t>(layer)];
}

void SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine::Layers
