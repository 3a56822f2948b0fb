/*
 * Picks the folder the game loads its assets from, trying three places in order.
 * DefaultAssetsFolder gathers the real environment, program folder and built-in paths;
 * ResolveAssetsFolder chooses among what it is given. Filesystem errors are not thrown: a failed
 * lookup moves on to the next place.
 */
#include "engine/platform/assets_folder.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// Where the build's install puts the assets, relative to where it puts the programs,
// and the assets of the source tree the program was built from (both set by CMake).
#ifdef BOBBIN_INSTALLED_ASSETS
constexpr const char* kInstalledAssets = BOBBIN_INSTALLED_ASSETS;
#else
constexpr const char* kInstalledAssets = "../share/bobbin/assets";
#endif
#ifdef BOBBIN_DEFAULT_ASSETS
constexpr const char* kSourceTreeAssets = BOBBIN_DEFAULT_ASSETS;
#else
constexpr const char* kSourceTreeAssets = "assets";
#endif

}  // namespace

std::filesystem::path ResolveAssetsFolder(const EnvLookup& lookup, const std::filesystem::path& programFolder,
                                          const std::filesystem::path& installed,
                                          const std::filesystem::path& sourceTree) {
    // Taken as it is, without checking that the folder exists.
    if (std::optional<std::string> dir = lookup("BOBBIN_ASSETS_DIR"); dir && !dir->empty()) return *dir;
    if (!programFolder.empty()) {
        // Joined as text: /opt/game/bin with ../share/bobbin/assets gives
        // /opt/game/share/bobbin/assets.
        std::filesystem::path beside = (programFolder / installed).lexically_normal();
        std::error_code error;
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return sourceTree;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where there is no Linux-style /proc the read fails, and the empty path makes
    // ResolveAssetsFolder skip the installed folder.
    if (error || program.empty()) return {};
    return program.parent_path();
}

std::filesystem::path DefaultAssetsFolder() {
    const EnvLookup environment = [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
    };
    return ResolveAssetsFolder(environment, ProgramFolder(), kInstalledAssets, kSourceTreeAssets);
}

}  // namespace engine
