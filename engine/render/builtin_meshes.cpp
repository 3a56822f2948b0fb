/*
 * Turns a JSON description of a shape into a shared mesh. A description is first checked and
 * filled out with defaults, and the completed JSON, dumped to text, is the key into a cache of
 * weak pointers, so a mesh is built only when no live one has that key. One static table gives
 * each plain shape its defaults, its builder and a vertex count that is checked before anything is
 * built. Compounds take a second path, where each part passes the same checks as a plain shape
 * before the pieces are joined.
 */
#include "engine/render/builtin_meshes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/euler.hpp"
#include "engine/render/mesh_builder.hpp"

namespace engine::BuiltinMeshes {

namespace {

// One shape parameter: its name and default, as JSON so the cache key can be
// built from the completed description.
struct Parameter {
    const char* name;
    // The JSON type of the default is also the rule for what a file may give: 2.0 takes whole or
    // fractional numbers, 24 takes integers only, true takes a boolean, and an array takes as many
    // numbers as it holds. Writing 2 where 2.0 is meant would make the parameter refuse 2.5.
    nlohmann::json fallback;
};

// A row of the shape table. Both functions expect JSON that has been through Complete, and they
// look parameters up by the same names as the list, so renaming one means changing all three
// places.
struct Shape {
    const char* name;
    std::vector<Parameter> parameters;
    std::function<Mesh(const nlohmann::json& p)> build;  // p holds every parameter, checked
    std::function<std::int64_t(const nlohmann::json& p)> vertices;  // how many the mesh will have
};

// Sizes past this are a slip in a file, not a piece of a level (world units).
constexpr double kLargestSize = 1e6;

// These readers don't check anything: indexing a const JSON object with a missing key is
// undefined, and a value of the wrong type throws. They rely on Complete having put every listed
// parameter in place with the right kind.
float F(const nlohmann::json& p, const char* key) { return p[key].get<float>(); }
int I(const nlohmann::json& p, const char* key) { return p[key].get<int>(); }
glm::vec3 V3(const nlohmann::json& p, const char* key) {
    return {p[key][0].get<float>(), p[key][1].get<float>(), p[key][2].get<float>()};
}
glm::vec2 V2(const nlohmann::json& p, const char* key) { return {p[key][0].get<float>(), p[key][1].get<float>()}; }
// A count as the builder will take it (see SegmentCount in mesh_builder.cpp), widened for products.
std::int64_t N(const nlohmann::json& p, const char* key, int minimum) {
    // Clamps instead of refusing, so a count of 1 with a minimum of 3 is reckoned as 3. The 64-bit
    // result keeps products of two counts from overflowing an int.
    return std::clamp<std::int64_t>(p[key].get<std::int64_t>(), minimum, kMostSegments);
}
// Vertices for two end caps of `around` + 2 each, or none when uncapped: 24 segments give 2 * 26 =
// 52.
std::int64_t Caps(const nlohmann::json& p, std::int64_t around) { return p["capped"].get<bool>() ? 2 * (around + 2) : 0; }

// The table is made on the first call and never changed after, so pointers to its rows, as
// FindShape returns them, stay valid while descriptions are completed and built.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"Box", {{"size", {1.0, 1.0, 1.0}}}, [](const nlohmann::json& p) { return MakeBox(V3(p, "size")); },
         [](const nlohmann::json&) { return std::int64_t{24}; }},
        {"Sphere",
         {{"radius", 0.5}, {"segments", 24}, {"rings", 16}},
         [](const nlohmann::json& p) { return MakeSphere(F(p, "radius"), I(p, "segments"), I(p, "rings")); },
         [](const nlohmann::json& p) { return (N(p, "segments", 3) + 1) * (N(p, "rings", 2) + 1); }},
        {"Cylinder",
         {{"radius", 0.5}, {"height", 2.0}, {"segments", 24}, {"capped", true}},
         [](const nlohmann::json& p) {
             return MakeCylinder(F(p, "radius"), F(p, "height"), I(p, "segments"), p["capped"].get<bool>());
         },
         [](const nlohmann::json& p) { return 2 * (N(p, "segments", 3) + 1) + Caps(p, N(p, "segments", 3)); }},
        {"Capsule",
         {{"radius", 0.5}, {"height", 2.0}, {"segments", 24}},
         [](const nlohmann::json& p) { return MakeCapsule(F(p, "radius"), F(p, "height"), I(p, "segments")); },
         [](const nlohmann::json& p) {
             const std::int64_t around = N(p, "segments", 3);
             // With 24 segments, around / 4 is 6, giving 25 * (2 * 6 + 2) = 350 vertices. With 5
             // the division gives 1, so the floor of 2 applies: 6 * (2 * 2 + 2) = 36.
             return (around + 1) * (2 * std::max<std::int64_t>(2, around / 4) + 2);
         }},
        {"Torus",
         {{"majorRadius", 0.5}, {"minorRadius", 0.15}, {"majorSegments", 32}, {"minorSegments", 16}},
         [](const nlohmann::json& p) {
             return MakeTorus(F(p, "majorRadius"), F(p, "minorRadius"), I(p, "majorSegments"), I(p, "minorSegments"));
         },
         [](const nlohmann::json& p) { return (N(p, "majorSegments", 3) + 1) * (N(p, "minorSegments", 3) + 1); }},
        {"Tube",
         {{"radius", 0.05}, {"length", 1.0}, {"radialSegments", 8}, {"lengthSegments", 64}, {"capped", true},
          {"strands", 0}, {"twists", 0.0}},
         [](const nlohmann::json& p) {
             return MakeTube(F(p, "radius"), F(p, "length"), I(p, "radialSegments"), I(p, "lengthSegments"),
                             p["capped"].get<bool>(), I(p, "strands"), F(p, "twists"));
         },
         [](const nlohmann::json& p) {
             const std::int64_t around = N(p, "radialSegments", 3);
             // The defaults give (8 + 1) * (64 + 1) = 585 for the wall and 2 * (8 + 2) = 20 for
             // the caps, 605 in all. Strands and twists don't enter the count.
             return (around + 1) * (N(p, "lengthSegments", 1) + 1) + Caps(p, around);
         }},
        {"Blade",
         {{"length", 1.0}, {"width", 0.15}, {"thickness", 0.04}, {"lengthSegments", 8}},
         [](const nlohmann::json& p) {
             return MakeBlade(F(p, "length"), F(p, "width"), F(p, "thickness"), I(p, "lengthSegments"));
         },
         [](const nlohmann::json& p) { return 8 * (N(p, "lengthSegments", 1) + 1) + 8; }},
        {"Spool",
         {{"radius", 0.5}, {"height", 1.0}, {"coreRadius", 0.3}, {"flangeThickness", 0.1}, {"segments", 24}},
         [](const nlohmann::json& p) {
             return MakeSpool(F(p, "radius"), F(p, "height"), F(p, "coreRadius"), F(p, "flangeThickness"),
                              I(p, "segments"));
         },
         // At most five bands of two rows and two caps.
         [](const nlohmann::json& p) { return 10 * (N(p, "segments", 3) + 1) + 2 * (N(p, "segments", 3) + 2); }},
        {"Coil",
         {{"coilRadius", 0.2}, {"wireRadius", 0.03}, {"length", 1.0}, {"turns", 6}, {"segmentsPerTurn", 12},
          {"wireSegments", 6}},
         [](const nlohmann::json& p) {
             return MakeCoil(F(p, "coilRadius"), F(p, "wireRadius"), F(p, "length"), I(p, "turns"),
                             I(p, "segmentsPerTurn"), I(p, "wireSegments"));
         },
         [](const nlohmann::json& p) {
             // The two counts are each limited already, but their product can still pass the
             // limit, so it is cut again. The default 6 turns of 12 segments make 72 steps, and so
             // 7 * 73 + 2 * 8 = 527 vertices.
             const std::int64_t steps =
                 std::min<std::int64_t>(N(p, "turns", 1) * N(p, "segmentsPerTurn", 3), kMostSegments);
             const std::int64_t around = N(p, "wireSegments", 3);
             return (around + 1) * (steps + 1) + 2 * (around + 2);
         }},
        {"Quad", {{"size", {1.0, 1.0}}}, [](const nlohmann::json& p) { return MakeQuad(V2(p, "size")); },
         [](const nlohmann::json&) { return std::int64_t{4}; }},
    };
    return shapes;
}

// An exact, case-sensitive match by linear search; null when no row has the name. Compound has no
// row, so it is never found here.
const Shape* FindShape(const std::string& name) {
    for (const Shape& shape : Shapes())
        if (name == shape.name) return &shape;
    return nullptr;
}

std::string ShapeNames() {
    std::string names;
    // The separator is added only once the text has something in it, so the list doesn't start
    // with a comma. Compound is appended by hand because it is not in the table.
    for (const Shape& shape : Shapes()) names += (names.empty() ? "" : ", ") + std::string(shape.name);
    return names + ", Compound";
}

// Whether a given value fits the kind of the parameter's default.
bool SameKind(const nlohmann::json& fallback, const nlohmann::json& value) {
    if (fallback.is_boolean()) return value.is_boolean();
    // Integers must be tested before numbers in general, since is_number() is also true for an
    // integer. With the order swapped, a segment count would accept 24.5.
    if (fallback.is_number_integer()) return value.is_number_integer();
    // An integer is welcome where the default is a float, so "length": 4 works. NaN has to be
    // stopped here because OutOfBounds tests with a greater-than, which is false for NaN.
    if (fallback.is_number()) return value.is_number() && std::isfinite(value.get<double>());
    if (fallback.is_array()) {
        // The length must match exactly: a Box size needs three numbers and a Quad size two, which
        // is what V3 and V2 go on to index.
        if (!value.is_array() || value.size() != fallback.size()) return false;
        for (const auto& item : value)
            if (!item.is_number() || !std::isfinite(item.get<double>())) return false;
        return true;
    }
    return false;
}

// Words the expectation for error messages. It tests in the same order as SameKind, so the text
// agrees with the check that failed; whatever is left is taken to be a list.
std::string KindText(const nlohmann::json& fallback) {
    if (fallback.is_boolean()) return "true or false";
    if (fallback.is_number_integer()) return "an integer";
    if (fallback.is_number()) return "a number";
    return "a list of " + std::to_string(fallback.size()) + " numbers";
}

// Why a parameter's value (of the right kind) is past what a mesh can be made of; empty when it is not.
std::string OutOfBounds(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned: one above the signed 64-bit range would turn
        // negative if read as signed and slip under the limit. Negative integers pass here, and N
        // raises them to the minimum when counting vertices.
        if (value.is_number_unsigned() ? value.get<std::uint64_t>() > kMostSegments : value.get<std::int64_t>() > kMostSegments)
            return "at most " + std::to_string(kMostSegments) + " segments, found " + value.dump();
        return "";
    }
    const auto tooLarge = [](const nlohmann::json& number) { return std::abs(number.get<double>()) > kLargestSize; };
    // The size is compared by magnitude, so negative numbers pass down to the same limit, which
    // placement positions need. One item past it is enough to refuse a whole list.
    if ((value.is_number() && tooLarge(value)) ||
        (value.is_array() && std::any_of(value.begin(), value.end(), tooLarge)))
        return "expected sizes from -1000000 to 1000000, found " + value.dump();
    return "";
}

// Weak pointers let a mesh be freed once its last user drops it. The entry itself stays in the
// map, expired, until the same description is asked for again and refills it.
std::map<std::string, std::weak_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    return cache;
}

// Returns false every time, so a check can report and leave in one statement. A null `error` just
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// True when the description names the compound. Its "shape" may be anything a file holds, so
// it is looked at without asking the JSON library for a text (which throws on any other kind).
bool IsCompound(const nlohmann::json& description) {
    if (!description.is_object()) return false;
    const auto shape = description.find("shape");
    return shape != description.end() && shape->is_string() && shape->get_ref<const std::string&>() == "Compound";
}

// Completes a description with the defaults; false (with error) when it is not a valid one.
bool Complete(const nlohmann::json& description, const Shape*& shape, nlohmann::json& complete, std::string* error) {
    // A bare name becomes {"shape": name}, so "Box" and {"shape": "Box"} follow the same path and
    // end with the same key.
    nlohmann::json given = description.is_string() ? nlohmann::json{{"shape", description}} : description;
    if (!given.is_object() || !given.contains("shape") || !given["shape"].is_string())
        return Fail(error, "expected a shape name or {\"shape\": name, ...}");
    // `shape` is written even when the call fails later, and is null for an unknown name, so
    // callers may use it only after a true result.
    shape = FindShape(given["shape"].get<std::string>());
    if (!shape)
        return Fail(error, "no built-in mesh is named \"" + given["shape"].get<std::string>() + "\" (known: " +
                               ShapeNames() + ")");
    complete = nlohmann::json{{"shape", shape->name}};
    // All defaults go in before the given values are read. That makes `complete` the list of
    // allowed names and kinds for the loop below, and it lets a description that spells out a
    // default share its key with one that leaves it out.
    for (const Parameter& parameter : shape->parameters) complete[parameter.name] = parameter.fallback;
    for (auto it = given.begin(); it != given.end(); ++it) {
        // "shape" is already in `complete` as text, a kind SameKind refuses, so without this skip
        // every description would fail.
        if (it.key() == "shape") continue;
        if (!complete.contains(it.key()))
            return Fail(error, std::string(shape->name) + " has no parameter \"" + it.key() + "\"");
        // The value in `complete` is still the default at this point, because a JSON object holds
        // each key once.
        if (!SameKind(complete[it.key()], it.value()))
            return Fail(error, std::string(shape->name) + "." + it.key() + ": expected " +
                                   KindText(complete[it.key()]));
        if (std::string why = OutOfBounds(it.value()); !why.empty())
            return Fail(error, std::string(shape->name) + "." + it.key() + ": " + why);
        // Numbers are kept as floats so 1 and 1.0 make the same cache key.
        complete[it.key()] = complete[it.key()].is_number_float() ? nlohmann::json(it.value().get<double>())
                                                                  : it.value();
        // List items are made floats one by one for the same reason: a size of [1, 2, 1] and one
        // of [1.0, 2.0, 1.0] must dump to the same text.
        if (complete[it.key()].is_array())
            for (auto& item : complete[it.key()]) item = item.get<double>();
    }
    // Counted from the completed values, so it must come after the loop. Each count may be within
    // its own limit while their product is far too many vertices, and this refuses the shape
    // before its builder allocates them.
    if (const std::int64_t vertices = shape->vertices(complete); vertices > kMostMeshVertices)
        return Fail(error, std::string(shape->name) + ": " + std::to_string(vertices) + " vertices, at most " +
                               std::to_string(kMostMeshVertices));
    return true;
}

// The most parts one compound mesh may be made of.
constexpr std::size_t kMostParts = 64;

// "#rrggbb" or "#rrggbbaa" as a colour; false when the text is neither.
bool HexColor(const nlohmann::json& value, Color& out) {
    if (!value.is_string()) return false;
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Takes two digits per round: 7 characters give three rounds and 9 give four. Without the last
    // pair, alpha keeps its starting 1. "#ff8000" reads as 255, 128 and 0, so about 1.0, 0.502 and
    // 0.0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int hi = hex(text[1 + i * 2]), lo = hex(text[2 + i * 2]);
        // `out` is assigned only after every digit has passed, so a bad text leaves the caller's
        // colour as it was.
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// One part of a compound: its own shape description and where it sits.
struct Part {
    // Points into the static table and is not owned by the part.
    const Shape* shape = nullptr;
    nlohmann::json complete;  // the part's shape, completed
    glm::mat4 transform{1.0f};
    Color color = Color::White();
};

// Reads the placement keys of a compound's part (position, rotation in Euler degrees, scale,
// colour) out of `given`, leaving its shape description; false with `error` on a bad one.
bool ReadPlacement(nlohmann::json& given, Part& part, const std::string& where, std::string* error) {
    glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
    for (const auto& [key, target] : {std::pair<const char*, glm::vec3*>{"position", &position},
                                      {"rotation", &rotation}, {"scale", &scale}}) {
        // A key that is left out keeps its neutral start: no offset, no turn, a scale of 1.
        if (!given.contains(key)) continue;
        const nlohmann::json& value = given[key];
        if (!SameKind(nlohmann::json::array({0.0, 0.0, 0.0}), value))
            return Fail(error, where + "." + key + ": expected a list of 3 numbers");
        if (std::string why = OutOfBounds(value); !why.empty()) return Fail(error, where + "." + key + ": " + why);
        *target = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        // Keys are removed once read because Complete refuses any name that isn't a parameter of
        // the shape.
        given.erase(key);
    }
    if (given.contains("color")) {
        if (!HexColor(given["color"], part.color))
            return Fail(error, where + ".color: expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        given.erase("color");
    }
    // Read from the right: scale, then turn, then move, so the position is not stretched or
    // turned. With scale 2, no rotation and position x = 5, a point at x = 1 goes to 2 and then to
    // 7.
    part.transform = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(rotation)) *
                     glm::scale(glm::mat4(1.0f), scale);
    return true;
}

// A compound description: {"shape": "Compound", "parts": [{"shape": "Box", ..., "position": [...],
// "rotation": [...], "scale": [...], "color": "#rrggbb"}, ...]}; false with `error` on a bad one.
bool CompleteCompound(const nlohmann::json& given, std::vector<Part>& parts, nlohmann::json& key, std::string* error) {
    // Placement keys and colours belong to the parts, so even "position" beside "parts" is
    // refused.
    for (auto it = given.begin(); it != given.end(); ++it)
        if (it.key() != "shape" && it.key() != "parts") return Fail(error, "Compound has no parameter \"" + it.key() + "\"");
    if (!given.contains("parts") || !given["parts"].is_array() || given["parts"].empty())
        return Fail(error, "Compound.parts: expected a list of one or more shapes");
    if (given["parts"].size() > kMostParts)
        return Fail(error, "Compound.parts: at most " + std::to_string(kMostParts) + " parts, found " +
                               std::to_string(given["parts"].size()));
    key = nlohmann::json{{"shape", "Compound"}, {"parts", nlohmann::json::array()}};
    std::int64_t vertices = 0;
    for (std::size_t i = 0; i < given["parts"].size(); ++i) {
        const std::string where = "Compound.parts[" + std::to_string(i) + "]";
        // A copy, because ReadPlacement takes keys out of it, while the untouched original is
        // still needed for the cache key below.
        nlohmann::json description = given["parts"][i];
        if (!description.is_object()) return Fail(error, where + ": expected {\"shape\": name, ...}");
        Part part;
        if (!ReadPlacement(description, part, where, error)) return false;
        if (IsCompound(description)) return Fail(error, where + ": a compound can't hold a compound");
        // Complete's message goes into a text of its own so the part's index can be put in front,
        // as in "Compound.parts[2]: ...".
        std::string why;
        if (!Complete(description, part.shape, part.complete, &why)) return Fail(error, where + ": " + why);
        // Each part has already passed the vertex limit by itself; the sum is held to that same
        // limit after the loop, before any piece is built.
        vertices += part.shape->vertices(part.complete);
        // The placement is added to a copy, so part.complete keeps only what the shape's builder
        // reads. Parts are listed in the order given, so swapping two makes a different key.
        nlohmann::json placed = part.complete;
        placed["placement"] = given["parts"][i];  // the part as written: position, turn, scale and colour count too
        key["parts"].push_back(placed);
        parts.push_back(std::move(part));
    }
    if (vertices > kMostMeshVertices)
        return Fail(error, "Compound: " + std::to_string(vertices) + " vertices, at most " +
                               std::to_string(kMostMeshVertices));
    return true;
}

// Expects parts that CompleteCompound has accepted, since it uses `shape` without a null check.
// Pieces are joined in the order of the list.
Mesh BuildCompound(const std::vector<Part>& parts) {
    Mesh mesh;
    for (const Part& part : parts) {
        Mesh piece = part.shape->build(part.complete);
        // Colours are filled before joining, while the piece is still separate, so each part gets
        // only its own. A part that names no colour is filled with white.
        piece.FillColors(part.color);
        Append(mesh, piece, part.transform);
    }
    return mesh;
}

}  // namespace

// The description is checked on every call, even when its mesh is already cached, because the key
// comes out of that check. `error` is written only on failure, so the returned pointer is what
// tells success.
std::shared_ptr<Mesh> Get(const nlohmann::json& description, std::string* error) {
    if (IsCompound(description)) {
        std::vector<Part> parts;
        nlohmann::json key;
        if (!CompleteCompound(description, parts, key, error)) return nullptr;
        // Indexing the map adds an empty entry for a new key. The reference stays valid because
        // std::map doesn't move its entries, so the new mesh can be stored through it without a
        // second lookup.
        std::weak_ptr<Mesh>& cached = Cache()[key.dump()];
        // lock() gives null both for a fresh entry and for one whose mesh has been freed, so both
        // cases go on to build.
        if (std::shared_ptr<Mesh> alive = cached.lock()) return alive;
        auto mesh = std::make_shared<Mesh>(BuildCompound(parts));
        cached = mesh;
        return mesh;
    }
    const Shape* shape = nullptr;
    nlohmann::json complete;
    if (!Complete(description, shape, complete, error)) return nullptr;
    // The default nlohmann object keeps its keys sorted, so the order in which a file writes the
    // parameters doesn't change this text.
    const std::string key = complete.dump();
    std::weak_ptr<Mesh>& cached = Cache()[key];
    if (std::shared_ptr<Mesh> alive = cached.lock()) return alive;
    auto mesh = std::make_shared<Mesh>(shape->build(complete));
    // Only the weak pointer stays here; the returned shared pointer is the first owner, and
    // dropping it at once would free the mesh.
    cached = mesh;
    return mesh;
}

}  // namespace engine::BuiltinMeshes
