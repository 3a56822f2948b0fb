#include "engine/render/builtin_meshes.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/render/mesh_builder.hpp"

namespace engine::BuiltinMeshes {

namespace {

// One shape parameter: its name and default, as JSON so the cache key can be
// built from the completed description.
struct Parameter {
    const char* name;
    nlohmann::json fallback;
};

struct Shape {
    const char* name;
    std::vector<Parameter> parameters;
    std::function<Mesh(const nlohmann::json& p)> build;  // p holds every parameter, checked
};

float F(const nlohmann::json& p, const char* key) { return p[key].get<float>(); }
int I(const nlohmann::json& p, const char* key) { return p[key].get<int>(); }
glm::vec3 V3(const nlohmann::json& p, const char* key) {
    return {p[key][0].get<float>(), p[key][1].get<float>(), p[key][2].get<float>()};
}
glm::vec2 V2(const nlohmann::json& p, const char* key) { return {p[key][0].get<float>(), p[key][1].get<float>()}; }

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"Box", {{"size", {1.0, 1.0, 1.0}}}, [](const nlohmann::json& p) { return MakeBox(V3(p, "size")); }},
        {"Sphere",
         {{"radius", 0.5}, {"segments", 24}, {"rings", 16}},
         [](const nlohmann::json& p) { return MakeSphere(F(p, "radius"), I(p, "segments"), I(p, "rings")); }},
        {"Cylinder",
         {{"radius", 0.5}, {"height", 2.0}, {"segments", 24}, {"capped", true}},
         [](const nlohmann::json& p) {
             return MakeCylinder(F(p, "radius"), F(p, "height"), I(p, "segments"), p["capped"].get<bool>());
         }},
        {"Capsule",
         {{"radius", 0.5}, {"height", 2.0}, {"segments", 24}},
         [](const nlohmann::json& p) { return MakeCapsule(F(p, "radius"), F(p, "height"), I(p, "segments")); }},
        {"Torus",
         {{"majorRadius", 0.5}, {"minorRadius", 0.15}, {"majorSegments", 32}, {"minorSegments", 16}},
         [](const nlohmann::json& p) {
             return MakeTorus(F(p, "majorRadius"), F(p, "minorRadius"), I(p, "majorSegments"), I(p, "minorSegments"));
         }},
        {"Tube",
         {{"radius", 0.05}, {"length", 1.0}, {"radialSegments", 8}, {"lengthSegments", 64}, {"capped", true}},
         [](const nlohmann::json& p) {
             return MakeTube(F(p, "radius"), F(p, "length"), I(p, "radialSegments"), I(p, "lengthSegments"),
                             p["capped"].get<bool>());
         }},
        {"Quad", {{"size", {1.0, 1.0}}}, [](const nlohmann::json& p) { return MakeQuad(V2(p, "size")); }},
    };
    return shapes;
}

const Shape* FindShape(const std::string& name) {
    for (const Shape& shape : Shapes())
        if (name == shape.name) return &shape;
    return nullptr;
}

std::string ShapeNames() {
    std::string names;
    for (const Shape& shape : Shapes()) names += (names.empty() ? "" : ", ") + std::string(shape.name);
    return names;
}

// Whether a given value fits the kind of the parameter's default.
bool SameKind(const nlohmann::json& fallback, const nlohmann::json& value) {
    if (fallback.is_boolean()) return value.is_boolean();
    if (fallback.is_number_integer()) return value.is_number_integer();
    if (fallback.is_number()) return value.is_number() && std::isfinite(value.get<double>());
    if (fallback.is_array()) {
        if (!value.is_array() || value.size() != fallback.size()) return false;
        for (const auto& item : value)
            if (!item.is_number() || !std::isfinite(item.get<double>())) return false;
        return true;
    }
    return false;
}

std::string KindText(const nlohmann::json& fallback) {
    if (fallback.is_boolean()) return "true or false";
    if (fallback.is_number_integer()) return "an integer";
    if (fallback.is_number()) return "a number";
    return "a list of " + std::to_string(fallback.size()) + " numbers";
}

std::map<std::string, std::weak_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    return cache;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Completes a description with the defaults; false (with error) when it is not a valid one.
bool Complete(const nlohmann::json& description, const Shape*& shape, nlohmann::json& complete, std::string* error) {
    nlohmann::json given = description.is_string() ? nlohmann::json{{"shape", description}} : description;
    if (!given.is_object() || !given.contains("shape") || !given["shape"].is_string())
        return Fail(error, "expected a shape name or {\"shape\": name, ...}");
    shape = FindShape(given["shape"].get<std::string>());
    if (!shape)
        return Fail(error, "no built-in mesh is named \"" + given["shape"].get<std::string>() + "\" (known: " +
                               ShapeNames() + ")");
    complete = nlohmann::json{{"shape", shape->name}};
    for (const Parameter& parameter : shape->parameters) complete[parameter.name] = parameter.fallback;
    for (auto it = given.begin(); it != given.end(); ++it) {
        if (it.key() == "shape") continue;
        if (!complete.contains(it.key()))
            return Fail(error, std::string(shape->name) + " has no parameter \"" + it.key() + "\"");
        if (!SameKind(complete[it.key()], it.value()))
            return Fail(error, std::string(shape->name) + "." + it.key() + ": expected " +
                                   KindText(complete[it.key()]));
        // Numbers are kept as floats so 1 and 1.0 make the same cache key.
        complete[it.key()] = complete[it.key()].is_number_float() ? nlohmann::json(it.value().get<double>())
                                                                  : it.value();
        if (complete[it.key()].is_array())
            for (auto& item : complete[it.key()]) item = item.get<double>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Get(const nlohmann::json& description, std::string* error) {
    const Shape* shape = nullptr;
    nlohmann::json complete;
    if (!Complete(description, shape, complete, error)) return nullptr;
    const std::string key = complete.dump();
    std::weak_ptr<Mesh>& cached = Cache()[key];
    if (std::shared_ptr<Mesh> alive = cached.lock()) return alive;
    auto mesh = std::make_shared<Mesh>(shape->build(complete));
    cached = mesh;
    return mesh;
}

}  // namespace engine::BuiltinMeshes
