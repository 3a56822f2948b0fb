// Scene and template files (JSON):
//
//   {"objects": [
//      {"name": "Music", "id": "music", "tag": "Untagged", "layer": "Default", "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [{"type": "AudioSource", "loop": true, "volume": 0.5}],
//       "children": [ ... ]},
//      {"template": "Level0", "name": "Level", "position": [0, 0, 0]}
//   ]}
//
// A template instance may also set fields of the copy ("override", keys
// "Child/Path/Component.field") and carry components and children of its own
// ("components", "children"), added to the copy after the template's.
//
// A template file holds exactly one root object. A file with an unknown key,
// component or field, a wrong type or a dangling reference is refused whole,
// with one error line naming the file, the object path and the field. So is a
// file that would make more than kMostObjectsInAFile objects, counted before the
// first of them is made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The most objects one scene or template file may make, each template copy counted with
// all of its objects. The biggest shipped file, the runner stage, makes 460, a level
// 184 and the main scene 369: the limit leaves forty times that, and keeps a hostile
// file from taking seconds and hundreds of megabytes to build.
inline constexpr int kMostObjectsInAFile = 20000;

class World;
class SceneObject;

struct FileLoadResult {
    std::vector<SceneObject*> roots;  // template objects, not yet live
    std::string error;                // empty on success
    bool Ok() const { return error.empty(); }
};

// Reads a file into template objects of the world (nothing runs). The parsed file
// comes from the process's DocumentCache; the objects are the world's own. On failure
// nothing of it is left in the world and `error` says why.
FileLoadResult LoadFileAsTemplates(World& world, const std::filesystem::path& file);
// The same from an already parsed document; `file` names it in messages.
FileLoadResult LoadDocumentAsTemplates(World& world, const nlohmann::json& document, const std::string& file);

// Loads a scene file into the world as live objects and runs their activation.
// Refused files log one error line and load nothing.
bool LoadSceneFile(World& world, const std::filesystem::path& file);

}  // namespace engine
