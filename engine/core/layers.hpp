// Layer names: 32 layers, 0 is "Default"; the game's names come from assets/layers.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::Layers {

// The layer of a name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// The name of a layer 0..31 ("" when unnamed).
std::string LayerToName(int layer);
void SetName(int layer, std::string name);
// Reads {"layers": {"GameCube": 8, ...}}; false (with an error line) when the file is broken.
bool LoadNames(const std::filesystem::path& file);
// A bit mask of every layer.
constexpr unsigned kAllLayers = 0xFFFFFFFFu;

}  // namespace engine::Layers
