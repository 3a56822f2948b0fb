/*
 * Turns template and sprite names into paths below one assets root shared by the process, and
 * keeps the templates each world has loaded. LoadTemplate reads a file through
 * LoadFileAsTemplates, which calls back into LoadTemplate for every template that file copies, so
 * loads can nest. The library in the world's state serves both needs: finished templates are
 * answered from it, and names still being read are marked in it. Instantiate looks the template up
 * in the current world and copies it.
 */
#include "engine/data/resources.hpp"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/assets_folder.hpp"

namespace engine {

namespace {

// The default folder is looked up on the first call, whichever function makes it; a root set later
// affects only paths built after that.
std::filesystem::path& Root() {
    static std::filesystem::path root = DefaultAssetsFolder();
    return root;
}

// A world's loaded templates, by name: state the world keeps for this file (no system
// of its frame), they live and die with the world.
struct TemplateLibrary {
    std::unordered_map<std::string, Ref<SceneObject>> loaded;
    std::unordered_set<std::string> loading;  // guards against a template that contains itself
};
// Only the address of this constant matters as the key, not its value.
const char kTemplateLibrary = 0;  // the key of the library among a world's states

TemplateLibrary& Library(World& world) { return world.StateFor<TemplateLibrary>(&kTemplateLibrary); }

// Accepts parts of letters, digits, space, '_', '-' and '.', joined by single slashes. "Icons/Cap"
// passes; "/Cap", "a//b" and "../Cap" fail, and so does a backslash or a colon.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == ' ' || c == '.'))
            return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

namespace Resources {

void SetAssetsRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& AssetsRoot() { return Root(); }

std::filesystem::path TemplatePath(std::string_view name) {
    if (!IsPlainName(name)) return {};
    return Root() / "resources" / (std::string(name) + ".json");
}

std::filesystem::path SpritePath(std::string_view name) {
    if (!IsPlainName(name)) return {};
    return Root() / "sprites" / (std::string(name) + ".png");
}

SceneObject* LoadTemplate(World& world, std::string_view name, std::string* error) {
    TemplateLibrary& library = Library(world);
    const std::string key(name);
    // An entry whose Ref gives null is passed over, and the template is read from its file again.
    if (auto it = library.loaded.find(key); it != library.loaded.end())
        if (SceneObject* cached = it->second.Get()) return cached;

    auto fail = [&](std::string message) -> SceneObject* {
        if (error) *error = std::move(message);
        return nullptr;
    };
    std::filesystem::path path = TemplatePath(name);
    if (path.empty()) return fail("\"" + key + "\" is not a template name");
    if (!std::filesystem::exists(path)) return fail("no template \"" + key + "\" (" + path.string() + ")");
    // The insert fails when this name is already being read further up the call stack, as when A
    // copies B and B copies A. Without it the two loads would call each other without end.
    if (!library.loading.insert(key).second) return fail("template \"" + key + "\" contains itself");

    FileLoadResult result = LoadFileAsTemplates(world, path);
    // Erased before any return below, so a failed load can be tried again without being taken for
    // a cycle.
    library.loading.erase(key);
    if (!result.Ok()) return fail(result.error);
    if (result.roots.size() != 1) {
        // The read itself succeeded and has given up its objects, so they must be destroyed here.
        for (SceneObject* root : result.roots) world.DestroyImmediate(root);
        return fail(path.string() + ": a template holds exactly one root object");
    }
    library.loaded[key] = result.roots.front();
    return result.roots.front();
}

SceneObject* Instantiate(std::string_view name) {
    World& world = World::Current();
    std::string error;
    SceneObject* original = LoadTemplate(world, name, &error);
    if (!original) {
        Log::Error(error);
        return nullptr;
    }
    return world.Instantiate(*original);
}

}  // namespace Resources

}  // namespace engine
