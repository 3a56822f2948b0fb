/*
 * Asks the world to load the named scene file once the frame ends, and checks that name when the
 * opener's data is read, giving back a complaint if no such file is found.
 */
#include "engine/app/scene_opener.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"

namespace engine {

void SceneOpener::Open() {
    Log::Trace("open " + scene);
    GetWorld().LoadSceneAtEndOfFrame((Resources::AssetsRoot() / scene).string());
}

std::string SceneOpener::SceneFileFound(const std::string& scene) {
    const std::filesystem::path path(scene);
    if (scene.empty() || path.is_absolute()) return "must name a scene file below the assets folder";
    std::error_code error;
    // With an error code, a failed lookup counts as no file and does not throw.
    if (!std::filesystem::is_regular_file(Resources::AssetsRoot() / path, error))
        return "no scene file \"" + scene + "\" in the assets folder";
    return "";
}

}  // namespace engine
