/*
 * Builds a world's objects from a parsed scene or template document, all or nothing. A FileReader
 * first counts what the document would make, then creates the objects depth first, each with its
 * components, pose and children, while references to other objects are put aside as fixups. Once
 * all roots exist the fixups are resolved, and then the components' rules are checked. The first
 * error stops the work, and everything built is destroyed. Both templates and scenes take this
 * path; a scene's roots are made live at the very end.
 */
#include "engine/data/scene_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/json_text.hpp"

namespace engine {

namespace {

// A key outside these sets is an error, so a misspelt key is reported instead of being passed
// over. Which set applies depends on whether the entry has a "template" key.
const std::unordered_set<std::string> kObjectKeys = {"name",  "id",       "tag",        "layer",   "active",
                                                     "position", "rotation", "scale", "components", "children"};
const std::unordered_set<std::string> kInstanceKeys = {"template", "name",   "id",         "tag",
                                                       "layer",    "position", "rotation", "scale",
                                                       "active",   "override", "components", "children"};

// How deep objects may nest, counting a root as 1 and a template copy's own children:
// deeper than any scene needs, shallow enough for every walk over a hierarchy.
constexpr int kDeepestNesting = 64;
// Positions and scales past this are a slip in a file, not a place in a level (world units).
constexpr double kLargestPoseValue = 1e6;

// Reads one document and is then done: errors, ids, fixups and created objects pile up in its
// fields and are not reset between reads.
class FileReader {
public:
    FileReader(World& world, std::string file) : _world(world), _file(std::move(file)) {}

    // Returns either every root of the document or an error, never a part of the objects. Each
    // stage starts only while _error is empty, so a later stage can rely on the earlier ones
    // having succeeded.
    FileLoadResult Read(const nlohmann::json& document) {
        FileLoadResult result;
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            Fail("", "", "expected {\"objects\": [...]}");
        } else {
            for (auto it = document.begin(); it != document.end() && _error.empty(); ++it)
                if (it.key() != "objects") Fail("", "", "unknown key \"" + it.key() + "\"");
            // The returned bool can be dropped, because a refusal sets _error and the loop below
            // tests that before it reads an object.
            if (_error.empty()) CheckObjectCount(document["objects"]);
            for (const nlohmann::json& object : document["objects"]) {
                if (!_error.empty()) break;
                if (SceneObject* root = ReadObject(object, nullptr, "", 1)) _roots.push_back(root);
            }
        }
        // References wait until all roots are read, since a field may name an object that comes
        // later in the file.
        if (_error.empty()) ResolveReferences();
        // Rules run over whole hierarchies, copies of templates included, because overrides and
        // added components may have changed what held in the template.
        for (SceneObject* root : _roots)
            if (_error.empty()) CheckRules(*root, root->Name());
        if (!_error.empty()) {
            // This list holds only objects without a parent. Those below them are reached through
            // their hierarchy, so destroying them one by one as well would be wrong.
            for (SceneObject* root : _created) _world.DestroyImmediate(root);
            result.error = _error;
            return result;
        }
        result.roots = _roots;
        return result;
    }

private:
    // Keeps the first error and ignores later ones, so a caller may report again on the way out
    // without hiding the cause. It returns false in every case, for "return Fail(...)"; functions
    // that return a pointer write "Fail(...), nullptr". A message reads like "a.json: Level/Gate:
    // scale: expected ...".
    bool Fail(const std::string& object_path, const std::string& field, const std::string& message) {
        if (_error.empty()) {
            _error = _file + ": " + (object_path.empty() ? "(file)" : object_path);
            if (!field.empty()) _error += ": " + field;
            _error += ": " + message;
            _error = EscapeControlCharacters(_error);  // names and keys come from the file
        }
        return false;
    }

    // Reads one field value through its codec, reporting failures with the object path.
    template <class V> bool ReadValue(V& out, const nlohmann::json& value, const std::string& path, const char* key) {
        // The path and key are given to the context before the codec runs, so that a failure deep
        // inside a value can be reported with its full place.
        _context.objectPath = path;
        _context.PushField(key);
        bool ok = FieldCodec<V>::Read(out, value, _context);
        _context.PopField();
        if (!ok) Fail(path, _context.FailedField(), _context.Message());
        return ok;
    }

    // One of an object's "active", "position", "rotation" (Euler or quaternion) or "scale" (vector or number).
    bool ReadPose(SceneObject& object, const std::string& key, const nlohmann::json& value, const std::string& path,
                  const char* where) {
        // The key picks the property, while `where` is only the label for errors: both are
        // "position" for an entry's own key, but an override passes "override
        // Hit/Transform.position" as the label.
        Transform& t = object.GetTransform();
        if (key == "active") {
            bool active = true;
            if (!ReadValue(active, value, path, where)) return false;
            object.SetActive(active);
        } else if (key == "position") {
            glm::vec3 p;
            if (!ReadValue(p, value, path, where) || !WithinPoseBounds(p, path, where)) return false;
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            glm::quat q;
            if (!ReadValue(q, value, path, where)) return false;
            t.SetLocalRotation(q);
        } else {
            // Any key other than the three above lands here as a scale, so callers must pass just
            // the four pose keys. ReadCommon's fixed list and the check in ApplyOverride see to
            // that.
            glm::vec3 v;
            if (value.is_number()) {
                // A single number scales all axes alike: 2 becomes (2, 2, 2). The bounds are
                // tested on the double, before the cast, as a value such as 1e300 does not fit in
                // a float.
                const double uniform = value.get<double>();
                if (!std::isfinite(uniform) || std::abs(uniform) > kLargestPoseValue)
                    return PoseOutOfBounds(path, where);
                v = glm::vec3(static_cast<float>(uniform));
            } else if (!ReadValue(v, value, path, where) || !WithinPoseBounds(v, path, where)) {
                return false;
            }
            t.SetLocalScale(v);
        }
        return true;
    }

    // The limits themselves are allowed. Not-a-number needs the isfinite test, because comparing
    // it with the limit is false and would let it through.
    bool WithinPoseBounds(const glm::vec3& v, const std::string& path, const char* where) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(v[i]) || std::abs(v[i]) > kLargestPoseValue) return PoseOutOfBounds(path, where);
        return true;
    }

    bool PoseOutOfBounds(const std::string& path, const char* where) {
        return Fail(path, where, "expected numbers from -1000000 to 1000000");
    }

    // The levels a hierarchy adds below its root (0 for an object without children).
    static int HeightOf(const Transform& transform) {
        // A child that has a child of its own gives 2: the inner call returns 1, and this level
        // adds one more.
        int height = 0;
        for (int i = 0; i < transform.ChildCount(); ++i)
            height = std::max(height, 1 + HeightOf(*transform.GetChild(i)));
        return height;
    }

    // Children at `depth` (a root's are at 2) must not take the file past the deepest nesting.
    bool CheckNesting(int depth, const std::string& path) {
        if (depth <= kDeepestNesting) return true;
        return Fail(path, "children", "objects nest deeper than " + std::to_string(kDeepestNesting) + " levels");
    }

    // Counts what the file would make before making any of it, so that a file past the
    // limit costs a walk over its text, not the building of its objects.
    bool CheckObjectCount(const nlohmann::json& objects) {
        // Counted in 64 bits, since a short file can copy large templates many times. The count
        // covers the whole document before it is compared, so the error can give the full number.
        std::uint64_t count = 0;
        for (const nlohmann::json& object : objects)
            if (!CountObjects(object, "", 1, count)) return false;
        if (count <= static_cast<std::uint64_t>(kMostObjectsInAFile)) return true;
        return Fail("", "objects",
                    std::to_string(count) + " objects, more than the " + std::to_string(kMostObjectsInAFile) +
                        " a file may make (a template copy counts all of its objects)");
    }

    // Adds the objects an entry makes: itself and its children, or a template's whole copy
    // (the template is loaded for that, as reading the copy would). Malformed entries count
    // as they are; the read names what is wrong with them. False when a template copied
    // cannot be loaded, with the read's own line.
    bool CountObjects(const nlohmann::json& j, const std::string& parent_path, int depth, std::uint64_t& count) {
        if (!j.is_object()) return true;
        const auto name_it = j.find("name");
        // The name serves only for the path in an error here. A missing or unusable one becomes
        // "?", and the read that follows reports it properly.
        std::string name = name_it != j.end() && name_it->is_string() ? name_it->get<std::string>() : "?";
        const auto template_it = j.find("template");
        if (template_it != j.end() && template_it->is_string()) {
            const std::string template_name = template_it->get<std::string>();
            if (name_it == j.end()) name = template_name;
            const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
            // Each template is loaded and measured once per document, and further copies just add
            // the known size. That size includes templates nested inside it, as SizeOf walks the
            // hierarchy already built.
            auto known = _templateSizes.find(template_name);
            if (known == _templateSizes.end()) {
                std::string error;
                const SceneObject* original = Resources::LoadTemplate(_world, template_name, &error);
                if (!original) return Fail(path, "template", error);
                known = _templateSizes.emplace(template_name, SizeOf(original->GetTransform())).first;
            }
            // A copy of a five-object template with two plain children of its own counts 5 + 1 + 1
            // = 7; the children are added by the calls below.
            count += known->second;
        } else {
            ++count;
        }
        const auto children = j.find("children");
        // Deeper than the nesting allowed, the read refuses the file anyway.
        if (children == j.end() || !children->is_array() || depth >= kDeepestNesting) return true;
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        for (const nlohmann::json& child : *children)
            if (!CountObjects(child, path, depth + 1, count)) return false;
        return true;
    }

    // The objects of a hierarchy, its root included.
    static std::uint64_t SizeOf(const Transform& transform) {
        std::uint64_t size = 1;
        for (int i = 0; i < transform.ChildCount(); ++i) size += SizeOf(*transform.GetChild(i));
        return size;
    }

    // Reads the keys that plain objects and template copies share. Keys that are absent leave the
    // object as it is, so a copy keeps its template's values.
    bool ReadCommon(SceneObject& object, const nlohmann::json& j, const std::string& path) {
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) return Fail(path, "id", "expected a text");
            // Ids must be unique within this document only. A template's file is read by its own
            // FileReader, so ids given there neither clash with these nor can be reached from here
            // by "#id".
            if (!_ids.emplace(it->get<std::string>(), &object).second)
                return Fail(path, "id", "the id \"" + it->get<std::string>() + "\" is used twice");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            std::string tag;
            if (!ReadValue(tag, *it, path, "tag")) return false;
            object.SetTag(tag);
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = -1;
            if (it->is_string()) {
                // The name is looked up at this moment, so a game's layer names have to be
                // registered before a file that uses them is read. A negative answer means the
                // name is unknown.
                layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0) return Fail(path, "layer", "no layer is named \"" + it->get<std::string>() + "\"");
            } else if (it->is_number_integer()) {
                layer = it->get<int>();
                if (layer < 0 || layer > 31) return Fail(path, "layer", "expected a layer 0..31");
            } else {
                return Fail(path, "layer", "expected a layer name or number");
            }
            object.SetLayer(layer);
        }
        // The pose comes after the components and the parent are in place: a component may have
        // replaced the transform, and these values are local to the parent.
        for (const char* key : {"active", "position", "rotation", "scale"})
            if (auto it = j.find(key); it != j.end() && !ReadPose(object, key, *it, path, key)) return false;
        return true;
    }

    // Builds one entry and everything below it. A root has no parent, an empty parent path and
    // depth 1. Null is returned only after Fail has recorded an error, so callers simply pass it
    // up; what is already built is left for Read to destroy.
    SceneObject* ReadObject(const nlohmann::json& j, Transform* parent, const std::string& parent_path, int depth) {
        const std::string where = parent_path.empty() ? "(root)" : parent_path;
        if (!j.is_object()) return Fail(where, "", "expected an object"), nullptr;
        if (j.contains("template")) return ReadInstance(j, parent, parent_path, depth);

        auto name_it = j.find("name");
        if (name_it == j.end() || !name_it->is_string())
            return Fail(where + "/?", "name", "every object needs a name"), nullptr;
        const std::string name = name_it->get<std::string>();
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) return Fail(path, it.key(), "unknown key"), nullptr;

        SceneObject* object = _world.CreateTemplateObject(name);
        _created.push_back(object);  // until it has a parent, a failure must destroy it on its own

        // Components first: a user-interface rectangle replaces the transform, which it can
        // only do before the object joins a hierarchy.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail(path, "components", "expected a list"), nullptr;
            for (const nlohmann::json& component : *it)
                if (!ReadComponent(*object, component, path)) return nullptr;
        }
        if (parent) {
            // The last entry is this object: reading its components adds nothing to the list, and
            // its children are not read yet. From here on the parent's hierarchy accounts for it.
            _created.pop_back();
            object->GetTransform().SetParent(parent, false);
        }
        if (!ReadCommon(*object, j, path)) return nullptr;
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail(path, "children", "expected a list"), nullptr;
            // An object at depth 64 may have an empty list of children, but one child would stand
            // at 65 and is refused before it is created.
            if (!it->empty() && !CheckNesting(depth + 1, path)) return nullptr;
            for (const nlohmann::json& child : *it)
                if (!ReadObject(child, &object->GetTransform(), path, depth + 1)) return nullptr;
        }
        return object;
    }

    // Puts the component on the object first and fills in its fields afterwards. If a field fails,
    // the half-filled component is not taken off again, because the error brings down the whole
    // document.
    bool ReadComponent(SceneObject& object, const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return Fail(path, "components", "expected a component object");
        auto type_it = j.find("type");
        if (type_it == j.end() || !type_it->is_string())
            return Fail(path, "components", "every component needs a \"type\"");
        const std::string type_name = type_it->get<std::string>();
        const ComponentType* type = ComponentRegistry::Shared().Find(type_name);
        if (!type) return Fail(path, type_name, "unknown component \"" + type_name + "\"");

        std::unique_ptr<Component> created = type->create();
        // The plain pointer stays in use below, after ownership has moved to the object or the
        // world.
        Component* component = created.get();
        if (auto* transform = dynamic_cast<Transform*>(component)) {
            // The same object must change from a Component owner to a Transform owner, so the
            // first lets go before the second takes it. Transforms go through ReplaceTransform
            // because an object already has one.
            created.release();
            if (!_world.ReplaceTransform(object, std::unique_ptr<Transform>(transform)))
                return Fail(path, type_name, "a transform can only be given once, before any other component");
        } else {
            object.AddComponent(std::move(created));
        }

        _context.objectPath = path;
        // nlohmann::json keeps its keys sorted, so fields are set in alphabetical order and not in
        // the order of the file. Rules that span several fields therefore wait for CheckRules.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                bool enabled = true;
                if (!ReadValue(enabled, it.value(), path, (type_name + ".enabled").c_str())) return false;
                component->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* field = type->record.FindField(it.key());
            if (!field) return Fail(path, type_name + "." + it.key(), "unknown field");
            // Two names are pushed, the component's and the field's, so an error inside a value
            // starts with "Type.field". Both are popped on failure too, or the next field would be
            // reported below this one.
            _context.PushField(type_name);
            _context.PushField(it.key());
            bool ok = ReadField(*field, component, it.value(), _context);
            _context.PopField();
            _context.PopField();
            if (!ok) return Fail(path, _context.FailedField(), _context.Message());
        }
        return true;
    }

    // Reads an entry that copies a template. Later steps win over earlier ones: the template's
    // values come first, then the entry's own components and common keys, then its overrides. The
    // entry's name defaults to the template's.
    SceneObject* ReadInstance(const nlohmann::json& j, Transform* parent, const std::string& parent_path, int depth) {
        const std::string where = parent_path.empty() ? "(root)" : parent_path;
        if (!j["template"].is_string()) return Fail(where, "template", "expected a template name"), nullptr;
        const std::string template_name = j["template"].get<std::string>();
        std::string name = template_name;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail(where, "name", "expected a text"), nullptr;
            name = it->get<std::string>();
        }
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kInstanceKeys.count(it.key())) return Fail(path, it.key(), "unknown key"), nullptr;

        std::string error;
        // Usually answered from the world's library, since the count has loaded this template
        // already. The original stays untouched, as all changes below go to the clone.
        SceneObject* original = Resources::LoadTemplate(_world, template_name, &error);
        if (!original) return Fail(path, "template", error), nullptr;
        SceneObject* object = _world.CloneHierarchy(*original, true);
        object->SetName(name);
        if (parent) object->GetTransform().SetParent(parent, false);
        else _created.push_back(object);
        // The template was checked from depth 1 in its own file, so its levels are added to the
        // place of the copy: at depth 63, a template two levels high would reach 65 and is
        // refused.
        if (!CheckNesting(depth + HeightOf(object->GetTransform()), path)) return nullptr;
        // A copy may carry components and children of its own, beside the template's.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail(path, "components", "expected a list"), nullptr;
            for (const nlohmann::json& component : *it)
                if (!ReadComponent(*object, component, path)) return nullptr;
        }
        if (!ReadCommon(*object, j, path)) return nullptr;
        // Overrides run before the entry's own children are added, so their paths find children
        // from the template and not new ones of the same name. As they follow ReadCommon,
        // "Transform.position" beats the entry's "position".
        if (auto it = j.find("override"); it != j.end() && !ReadOverrides(*object, *it, path)) return nullptr;
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail(path, "children", "expected a list"), nullptr;
            if (!it->empty() && !CheckNesting(depth + 1, path)) return nullptr;
            for (const nlohmann::json& child : *it)
                if (!ReadObject(child, &object->GetTransform(), path, depth + 1)) return nullptr;
        }
        return object;
    }

    // Values set on one copy of a template:
    //   "override": {"AudioSource.volume": 0.5, "Hit/Transform.position": [0, 0, 4], "Hit/Transform.name": "Aim"}
    // A key is an optional child path (names as in the template), then Component.field;
    // the pseudo-component Transform sets "position", "rotation", "scale", "name" and "active".
    bool ReadOverrides(SceneObject& instance, const nlohmann::json& overrides, const std::string& path) {
        if (!overrides.is_object()) return Fail(path, "override", "expected {\"Component.field\": value}");
        struct Target {
            std::string key;
            Transform* transform;
            std::string type;
            std::string field;
            // Points into the document, which outlives this list.
            const nlohmann::json* value;
        };
        // Every path is found before anything changes, so a renamed child is still found by its template name.
        std::vector<Target> targets;
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string& key = it.key();
            // The last slash ends the child path and the first dot after it ends the type:
            // "Hit/Arm/Transform.position" gives child "Hit/Arm", type "Transform" and field
            // "position". Without a slash the target is the copy itself.
            const std::size_t slash = key.rfind('/');
            const std::string child = slash == std::string::npos ? "" : key.substr(0, slash);
            const std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
            const std::size_t dot = member.find('.');
            if (dot == std::string::npos) return Fail(path, "override " + key, "expected Component.field");
            Transform* target = child.empty() ? &instance.GetTransform() : instance.GetTransform().Find(child);
            if (!target) return Fail(path, "override " + key, "no child \"" + child + "\"");
            targets.push_back({key, target, member.substr(0, dot), member.substr(dot + 1), &it.value()});
        }
        for (const Target& t : targets)
            if (!ApplyOverride(t.transform->Object(), t.key, t.type, t.field, *t.value, path)) return false;
        return true;
    }

    bool ApplyOverride(SceneObject* object, const std::string& key, const std::string& type_name,
                       const std::string& field_name, const nlohmann::json& value, const std::string& path) {
        const std::string where = "override " + key;
        // Handled before the registry lookup, so Transform overrides reach only the five names
        // listed here.
        if (type_name == "Transform") {
            if (field_name == "name") {
                std::string name;
                if (!ReadValue(name, value, path, where.c_str())) return false;
                object->SetName(name);
                return true;
            }
            if (field_name != "position" && field_name != "rotation" && field_name != "scale" && field_name != "active")
                return Fail(path, where, "Transform overrides are position, rotation, scale, name and active");
            return ReadPose(*object, field_name, value, path, where.c_str());
        }
        const ComponentType* type = ComponentRegistry::Shared().Find(type_name);
        if (!type) return Fail(path, where, "unknown component \"" + type_name + "\"");
        // An override changes a component that is there and never adds one; new ones belong in the
        // entry's "components".
        Component* component = type->FindOn(*object);
        if (!component) return Fail(path, where, "no " + type_name + " there");
        const FieldInfo* field = type->record.FindField(field_name);
        if (!field) return Fail(path, where, "unknown field");
        _context.objectPath = path;
        _context.PushField(where);
        bool ok = ReadField(*field, component, value, _context);
        _context.PopField();
        if (!ok) return Fail(path, _context.FailedField(), _context.Message());
        return true;
    }

    // Finds an object by "#id" or by path. "Level/Gate/Lamp" looks for a root named "Level" and
    // then for "Gate/Lamp" below it. When several roots share the name, the search goes on until
    // one of them has the rest of the path; a bare root name gives the first match. Names are
    // those after overrides, as all objects are read by now.
    SceneObject* FindTarget(const std::string& path) const {
        if (!path.empty() && path[0] == '#') {
            auto it = _ids.find(path.substr(1));
            return it == _ids.end() ? nullptr : it->second;
        }
        std::size_t slash = path.find('/');
        std::string root_name = path.substr(0, slash);
        for (SceneObject* root : _roots) {
            if (root->Name() != root_name) continue;
            if (slash == std::string::npos) return root;
            if (Transform* found = root->GetTransform().Find(std::string_view(path).substr(slash + 1)))
                return found->Object();
        }
        return nullptr;
    }

    void ResolveReferences() {
        // Fixups were gathered in _context while fields were read, each with the place it came
        // from, so an error here can still name the object and field.
        for (ReadContext::Fixup& fixup : _context.Fixups()) {
            SceneObject* target = FindTarget(fixup.path);
            if (!target) {
                Fail(fixup.objectPath, fixup.fieldPath, "no object \"" + fixup.path + "\" in this file");
                return;
            }
            std::string error;
            // The assignment can turn down an object that was found, and it explains why in
            // `error`.
            if (!fixup.assign(*target, error)) {
                Fail(fixup.objectPath, fixup.fieldPath, "\"" + fixup.path + "\": " + error);
                return;
            }
        }
    }

    // Every component's rules across its fields, now that its references point somewhere.
    void CheckRules(SceneObject& object, const std::string& path) {
        for (const auto& held : object.Components()) {
            const Component& component = *held;
            // typeid on the reference gives the component's actual class, not the Component base.
            // Types that are not registered or have no rules are skipped.
            const ComponentType* type = ComponentRegistry::Shared().Find(typeid(component));
            if (!type || type->rules.empty()) continue;
            // An empty reason means the rules hold.
            if (RuleBroken broken = type->CheckRules(component); !broken.reason.empty()) {
                Fail(path, type->name + "." + broken.field, broken.reason);
                return;
            }
        }
        const Transform& transform = object.GetTransform();
        // Stops at the first broken rule anywhere below, which a nested call shows through _error.
        for (int i = 0; i < transform.ChildCount() && _error.empty(); ++i) {
            SceneObject& child = *transform.GetChild(i)->Object();
            CheckRules(child, path + "/" + child.Name());
        }
    }

    World& _world;
    std::string _file;
    std::string _error;
    // One context serves the whole document, because the fixups from all its fields must still be
    // there when references are resolved.
    ReadContext _context;
    // Roots that were read completely, in file order; references are searched from here.
    std::vector<SceneObject*> _roots;
    // Parentless objects, finished or not, that must be destroyed if the read fails.
    std::vector<SceneObject*> _created;
    std::unordered_map<std::string, SceneObject*> _ids;
    std::unordered_map<std::string, std::uint64_t> _templateSizes;  // objects of each template copied, by name
};

}  // namespace

// The file name is used only to begin error messages; nothing is opened here.
FileLoadResult LoadDocumentAsTemplates(World& world, const nlohmann::json& document, const std::string& file) {
    return FileReader(world, file).Read(document);
}

FileLoadResult LoadFileAsTemplates(World& world, const std::filesystem::path& file) {
    // Every world builds its own objects, from the one parsed document of the process.
    DocumentLookup lookup = DocumentCache::Get(file);
    if (!lookup.Ok()) {
        FileLoadResult result;
        result.error = std::move(lookup.error);
        return result;
    }
    // The document is only read, never changed, since other worlds build from the same one.
    return LoadDocumentAsTemplates(world, *lookup.document, file.string());
}

bool LoadSceneFile(World& world, const std::filesystem::path& file) {
    FileLoadResult result = LoadFileAsTemplates(world, file);
    if (!result.Ok()) {
        Log::Error(result.error);
        return false;
    }
    // Until this point the objects are templates and not live, so a file that fails never puts
    // part of a scene into play.
    world.PromoteTemplates(result.roots);
    return true;
}

}  // namespace engine
