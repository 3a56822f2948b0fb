// Where the game keeps what it saves (preferences, analytics): --data-dir, else
// BOBBIN_DATA_DIR, else $XDG_DATA_HOME/bobbin, else ~/.local/share/bobbin.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The data folder for an optional explicit override and an environment. Empty values
// count as unset, and a relative XDG_DATA_HOME is ignored (the XDG rule). With no
// HOME either, the folder is "bobbin-data" in the working directory.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override_path,
                                        const EnvLookup& lookup);

class DataFolder {
public:
    // Uses this folder from now on (the --data-dir option); an empty path clears it.
    static void SetOverride(const std::filesystem::path& path);
    // Goes back to the environment's folder.
    static void ClearOverride();
    // The folder SetOverride chose, or nullopt while the environment decides.
    static std::optional<std::filesystem::path> Override();
    // The current data folder, resolved once per override change. It is not created
    // here, so a lookup never leaves folders behind: a game's run makes it when it takes
    // the folder's lock (DataFolderLock), and a save makes what it needs.
    static std::filesystem::path Path();
};

}  // namespace engine
