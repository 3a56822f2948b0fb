// The game's layer names, read from its file (assets/layers.json).
#pragma once

#include <filesystem>

namespace engine::Layers {

// Reads {"layers": {"GameCube": 8, ...}}; false (with an error line) when the file is broken.
bool LoadNames(const std::filesystem::path& file);

}  // namespace engine::Layers
