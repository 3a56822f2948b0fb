// Resources: templates loaded by name from assets/resources ("Level3" is
// assets/resources/Level3.json). A world builds a template's objects once, on its
// first load, from the file's document that every world of the process shares.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class World;

namespace Resources {
// The assets folder (holds scenes/, resources/, layers.json).
void SetAssetsRoot(std::filesystem::path root);
const std::filesystem::path& AssetsRoot();
// The file a template name stands for; empty when the name is not a plain relative name.
std::filesystem::path TemplatePath(std::string_view name);
// The picture a sprite name stands for: "Gear" is assets/sprites/Gear.png, "Icons/Cap"
// assets/sprites/Icons/Cap.png; empty when the name is not a plain relative name.
std::filesystem::path SpritePath(std::string_view name);
// The template's root object (a template, never live), or null with `error` set.
SceneObject* LoadTemplate(World& world, std::string_view name, std::string* error = nullptr);
// Loads the template and instantiates one copy of it as a root; null (with an error line) when missing.
SceneObject* Instantiate(std::string_view name);
}  // namespace Resources

}  // namespace engine
