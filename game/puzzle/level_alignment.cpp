/*
 * Runs a level's scissors through their own Align in a throwaway world and writes the resulting
 * names and marker positions back into the level's JSON. AlignLevelDocument works in memory: it
 * loads the document, ties the built objects to their JSON entries, plans where each scissor's
 * result belongs, then aligns and edits a copy. The edited copy must load again before the result
 * counts as ok. AlignLevelFile wraps this with reading, parsing and writing, and leaves the file
 * untouched unless that result is ok.
 */
#include "game/puzzle/level_alignment.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/level_solver.hpp"

namespace {

struct Entry {
    std::string pointer;   // JSON pointer of the file entry that made the object
    bool instance = false; // the entry is a template instance; its insides are the template's
};

// Where one scissor's result goes, worked out before promotion. markerPointer and markerPath are
// alternatives, chosen by instance; both stay empty for a scissor without a marker.
struct Aim {
    engine::Ref<Scissor> scissor;
    std::string pointer;       // the scissor's entry
    bool instance = false;
    std::string markerPointer; // the marker's entry (objects written out in the file)
    std::string markerPath;    // the marker's path inside the template (instances)
};

// Walks the file's entries beside the objects they made, in the same order.
void MapEntries(const nlohmann::ordered_json& node, const std::string& pointer, engine::SceneObject& object,
                std::unordered_map<const engine::SceneObject*, Entry>& out) {
    const bool instance = node.contains("template");
    out[&object] = {pointer, instance};
    // Stopping here leaves objects inside an instance out of the map, so a failed lookup later
    // means the object has no entry of its own in this file.
    if (instance || !node.contains("children")) return;
    const auto& children = node["children"];
    const auto& transforms = object.GetTransform().Children();
    // Pairing is by index alone, so children must keep the file's order until the map is built.
    // The third child of the first root gets "/objects/0/children/2".
    for (std::size_t i = 0; i < children.size() && i < transforms.size(); ++i)
        MapEntries(children[i], pointer + "/children/" + std::to_string(i), *transforms[i]->Object(), out);
}

// Climbs from target to root, putting each parent's name in front; root itself is left out. A
// Marker under Arm under the root gives "Arm/Marker", and target equal to root gives an empty
// path.
std::string PathBelow(const engine::Transform& root, const engine::Transform& target) {
    std::string path;
    for (const engine::Transform* t = &target; t && t != &root; t = t->Parent())
        path = path.empty() ? t->Object()->Name() : t->Object()->Name() + "/" + path;
    return path;
}

// Keeps four decimals: 1.23456 becomes 1.2346.
float Round(float v) { return std::round(v * 10000.0f) / 10000.0f; }

// Reports whether the value differed. A key that was absent arrives here as null, created by
// operator[], so filling it counts as a change.
bool Set(nlohmann::ordered_json& at, const nlohmann::ordered_json& value) {
    if (at == value) return false;
    at = value;
    return true;
}

}  // namespace

LevelAlignment AlignLevelDocument(const nlohmann::ordered_json& document, const std::string& file) {
    LevelAlignment result;
    result.document = document;
    engine::World world;
    SetUpLevelWorld(world);

    // The round trip through text turns the ordered document into the plain json type the loader
    // takes. Member order may be lost in that copy, but array order, which MapEntries relies on,
    // is kept.
    engine::FileLoadResult loaded =
        engine::LoadDocumentAsTemplates(world, nlohmann::json::parse(document.dump()), file);
    if (!loaded.Ok()) {
        result.error = loaded.error;
        return result;
    }

    std::unordered_map<const engine::SceneObject*, Entry> entries;
    for (std::size_t i = 0; i < loaded.roots.size(); ++i)
        MapEntries(document["objects"][i], "/objects/" + std::to_string(i), *loaded.roots[i], entries);

    std::vector<Aim> aims;
    for (engine::SceneObject* root : loaded.roots) {
        std::vector<Scissor*> scissors;
        root->GetComponentsInChildren<Scissor>(scissors, true);
        for (Scissor* scissor : scissors) {
            auto entry = entries.find(scissor->Object());
            if (entry == entries.end()) {
                result.error = file + ": " + scissor->Object()->Name() +
                               ": a scissor inside a template instance must be the instance's root";
                return result;
            }
            Aim aim{scissor, entry->second.pointer, entry->second.instance, "", ""};
            if (scissor->visualize) {
                if (aim.instance) {
                    aim.markerPath = PathBelow(scissor->GetTransform(), *scissor->visualize);
                    // Overrides name objects as the template does: take the template's own marker name.
                    std::string error;
                    // An instance may have renamed its marker, so the path just taken from the
                    // loaded object serves only as a fallback when the template or its marker
                    // can't be had.
                    const std::string name = document.at(nlohmann::ordered_json::json_pointer(aim.pointer))["template"];
                    if (engine::SceneObject* t = engine::Resources::LoadTemplate(world, name, &error))
                        if (Scissor* original = t->GetComponent<Scissor>(); original && original->visualize)
                            aim.markerPath = PathBelow(original->GetTransform(), *original->visualize);
                } else {
                    auto marker = entries.find(scissor->visualize->Object());
                    // The result is written straight into the marker's own entry, so a marker that
                    // is itself an instance, or lies inside one, is refused.
                    if (marker == entries.end() || marker->second.instance) {
                        result.error = file + ": " + scissor->Object()->Name() + ": its aim marker must be written in this file";
                        return result;
                    }
                    aim.markerPointer = marker->second.pointer;
                }
            }
            aims.push_back(aim);
        }
    }

    world.PromoteTemplates(loaded.roots);
    engine::PhysicsWorld::Of(world)->SyncTransforms();

    for (const Aim& aim : aims) {
        Scissor* scissor = aim.scissor.Get();
        // Counted before the skip below, so the total includes scissors that were not aligned.
        ++result.scissors;
        if (!scissor || !scissor->Align()) continue;
        const glm::vec3 p = scissor->visualize->LocalPosition();
        const nlohmann::ordered_json position = {Round(p.x), Round(p.y), Round(p.z)};
        const std::string name = scissor->Object()->Name();
        const std::string markerName = scissor->visualize->Object()->Name();
        nlohmann::ordered_json& node = result.document[nlohmann::ordered_json::json_pointer(aim.pointer)];
        bool changed = Set(node["name"], name);
        if (aim.instance) {
            // Fetched after "name" is set: ordered_json keeps members in a vector, so adding a key
            // can move the others and leave an earlier reference dangling.
            nlohmann::ordered_json& overrides = node["override"];
            // With |= each Set runs even when changed is already true; a short-circuiting || would
            // skip the write. A key reads like "Arm/Marker/Transform.position".
            changed |= Set(overrides[aim.markerPath + "/Transform.position"], position);
            changed |= Set(overrides[aim.markerPath + "/Transform.name"], markerName);
        } else {
            nlohmann::ordered_json& marker = result.document[nlohmann::ordered_json::json_pointer(aim.markerPointer)];
            changed |= Set(marker["position"], position);
            changed |= Set(marker["name"], markerName);
        }
        // Counts scissors, not values: one with a new name and a new position adds 1.
        if (changed) ++result.changed;
    }

    // The written file must load as well as the one read: a renamed object may break a path.
    engine::World check;
    // Loads into a fresh world, apart from the objects already built. On failure the edited
    // document stays in the result, so callers must look at ok before using it.
    engine::FileLoadResult again =
        engine::LoadDocumentAsTemplates(check, nlohmann::json::parse(result.document.dump()), file);
    if (!again.Ok()) {
        result.error = "after alignment: " + again.error;
        return result;
    }
    result.ok = true;
    return result;
}

LevelAlignment AlignLevelFile(const std::string& path, bool dry_run) {
    LevelAlignment result;
    std::string why;
    const std::optional<std::string> text = engine::ReadFileText(path, engine::kAssetLimits, &why);
    if (!text) {
        result.error = path + ": can't open the file (" + why + ")";
        return result;
    }
    std::optional<nlohmann::ordered_json> document = engine::ParseOrderedJson(*text, &why);
    if (!document) {
        result.error = path + ": (file): " + why;
        return result;
    }
    result = AlignLevelDocument(*document, path);
    // A dry run ends here with the counts and the edited document filled in, but nothing written.
    if (!result.ok || dry_run) return result;
    // Written back when a scissor moved, or when the file was laid out by hand another way.
    const std::string formatted = engine::FormatJson(result.document);
    // A write can therefore happen with changed at 0, when only the formatting differs.
    if (result.changed == 0 && formatted == *text) return result;
    engine::WriteResult written = engine::WriteFileAtomic(path, formatted);
    if (!written.ok) {
        // Only ok and error change here; the counts and document still describe the alignment that
        // could not be saved.
        result.ok = false;
        result.error = written.error;
    }
    return result;
}
