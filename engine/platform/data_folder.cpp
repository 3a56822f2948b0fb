/*
 * Decides where the program keeps its data and remembers the answer. DataFolder::Path resolves the
 * folder on first use from the override, then the environment, and returns the stored result
 * afterwards. Changing the override drops that result; a later change to the environment alone
 * goes unnoticed.
 */
#include "engine/platform/data_folder.hpp"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

std::optional<std::filesystem::path> g_override;
std::optional<std::filesystem::path> g_resolved;

// A variable set to nothing counts as unset, so the search moves on to the next choice.
std::optional<std::string> NonEmpty(const EnvLookup& lookup, const std::string& name) {
    std::optional<std::string> value = lookup(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// The process environment; a HOME-less environment (some service launchers) still has a
// home directory in the password database.
std::optional<std::string> ProcessEnv(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (name == "HOME") {
        // The entry belongs to the C library and a later lookup may overwrite it, so the folder is
        // copied out.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override_path,
                                        const EnvLookup& lookup) {
    if (override_path && !override_path->empty()) return *override_path;
    if (auto dir = NonEmpty(lookup, "BOBBIN_DATA_DIR")) return *dir;
    // A relative value is ignored: "/data" gives "/data/bobbin", but "data" falls through to HOME.
    if (auto xdg = NonEmpty(lookup, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "bobbin";
    if (auto home = NonEmpty(lookup, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "bobbin";
    // The last resort is relative, so it depends on the working directory.
    return "bobbin-data";
}

void DataFolder::SetOverride(const std::filesystem::path& path) {
    if (path.empty()) g_override.reset();
    else g_override = path;
    g_resolved.reset();
}

void DataFolder::ClearOverride() { SetOverride({}); }

std::optional<std::filesystem::path> DataFolder::Override() { return g_override; }

std::filesystem::path DataFolder::Path() {
    if (!g_resolved) g_resolved = ResolveDataFolder(g_override, ProcessEnv);
    return *g_resolved;
}

}  // namespace engine
