// Where the game reads its assets (scenes, templates, sprites, layers, materials):
// BOBBIN_ASSETS_DIR when it is set, else the folder an install put beside the program
// (bin/../share/bobbin/assets), else the source tree of a development build.
#pragma once

#include <filesystem>

#include "engine/platform/data_folder.hpp"

namespace engine {

// The assets folder for an environment, the running program's folder (empty when not
// known) and the two built-in places: `installed` relative to the program's folder, taken
// when it is a folder, and `sourceTree`, taken otherwise. An empty BOBBIN_ASSETS_DIR
// counts as unset.
std::filesystem::path ResolveAssetsFolder(const EnvLookup& lookup, const std::filesystem::path& programFolder,
                                          const std::filesystem::path& installed,
                                          const std::filesystem::path& sourceTree);

// The folder of the running program, or empty where the system does not say
// (a web page has no program file).
std::filesystem::path ProgramFolder();

// The assets folder of this process, from its environment and program, found once.
std::filesystem::path DefaultAssetsFolder();

}  // namespace engine
