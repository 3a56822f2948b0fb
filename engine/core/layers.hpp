// Layer names: 32 layers, 0 is "Default"; the game's names come from assets/layers.json
// (engine/data/layer_names.hpp reads it).
#pragma once

#include <string>
#include <string_view>

namespace engine::Layers {

// The layer of a name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// The name of a layer 0..31 ("" when unnamed).
std::string LayerToName(int layer);
void SetName(int layer, std::string name);
// A bit mask of every layer.
constexpr unsigned kAllLayers = 0xFFFFFFFFu;

}  // namespace engine::Layers
