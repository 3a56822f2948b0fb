/*
 * Keeps the global values in one table of slots, each reached by the id given to its name. The
 * calls by name look up the id and pass it to the calls by id, which go through Set and Get. Slots
 * are added but not removed, so an id stays valid for the whole run and Clear empties only the
 * values.
 */
#include "engine/render/shader_globals.hpp"

#include <optional>
#include <unordered_map>

namespace engine {

namespace {

struct Slot {
    std::string name;
    std::optional<ShaderGlobals::Kind> kind;  // empty until a value is set
    glm::vec4 value{0.0f};
};

struct Table {
    std::vector<Slot> slots;  // index = id - 1, so 0 is never a valid id
    std::unordered_map<std::string, int> ids;
};

// Made on the first call, so globals can be set even while other static objects are being
// constructed.
Table& Globals() {
    static Table table;
    return table;
}

// The pointer leads into the vector, so it holds only until PropertyToId adds another slot.
Slot* Find(int id) {
    Table& table = Globals();
    if (id <= 0 || id > static_cast<int>(table.slots.size())) return nullptr;
    return &table.slots[static_cast<std::size_t>(id - 1)];
}

void Set(int id, ShaderGlobals::Kind kind, glm::vec4 value) {
    if (Slot* slot = Find(id)) {
        slot->kind = kind;
        slot->value = value;
    }
}

std::optional<glm::vec4> Get(int id, ShaderGlobals::Kind kind) {
    const Slot* slot = Find(id);
    // An empty optional differs from every kind, so this one test turns away both a slot without a
    // value and one holding another kind.
    if (!slot || slot->kind != kind) return std::nullopt;
    return slot->value;
}

}  // namespace

int ShaderGlobals::PropertyToId(std::string_view name) {
    Table& table = Globals();
    // With two slots in the table a new name gets id 3 and its slot lands at index 2; the map
    // entry and the slot must be added together to keep that match. A known name changes nothing
    // and returns its old id.
    auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.slots.size()) + 1);
    if (added) table.slots.push_back(Slot{std::string(name), std::nullopt, glm::vec4(0.0f)});
    return it->second;
}

std::string_view ShaderGlobals::IdToName(int id) {
    const Slot* slot = Find(id);
    return slot ? std::string_view(slot->name) : std::string_view();
}

void ShaderGlobals::SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
void ShaderGlobals::SetFloat(int id, float value) { Set(id, Kind::Float, {value, 0.0f, 0.0f, 0.0f}); }
float ShaderGlobals::GetFloat(std::string_view name, float fallback) { return GetFloat(PropertyToId(name), fallback); }
float ShaderGlobals::GetFloat(int id, float fallback) {
    auto value = Get(id, Kind::Float);
    return value ? value->x : fallback;
}

void ShaderGlobals::SetVector(std::string_view name, glm::vec4 value) { SetVector(PropertyToId(name), value); }
void ShaderGlobals::SetVector(int id, glm::vec4 value) { Set(id, Kind::Vector, value); }
glm::vec4 ShaderGlobals::GetVector(std::string_view name, glm::vec4 fallback) {
    return GetVector(PropertyToId(name), fallback);
}
glm::vec4 ShaderGlobals::GetVector(int id, glm::vec4 fallback) { return Get(id, Kind::Vector).value_or(fallback); }

void ShaderGlobals::SetColor(std::string_view name, Color value) { SetColor(PropertyToId(name), value); }
void ShaderGlobals::SetColor(int id, Color value) { Set(id, Kind::Color, value.ToVec4()); }
Color ShaderGlobals::GetColor(std::string_view name, Color fallback) { return GetColor(PropertyToId(name), fallback); }
Color ShaderGlobals::GetColor(int id, Color fallback) {
    auto value = Get(id, Kind::Color);
    return value ? Color::FromVec4(*value) : fallback;
}

// Asking by name also registers the name, here and in the getters, but its slot stays without a
// kind, so All leaves it out.
bool ShaderGlobals::Has(std::string_view name, Kind kind) { return Get(PropertyToId(name), kind).has_value(); }

std::vector<ShaderGlobals::Global> ShaderGlobals::All() {
    std::vector<Global> all;
    const Table& table = Globals();
    for (std::size_t i = 0; i < table.slots.size(); ++i) {
        const Slot& slot = table.slots[i];
        if (slot.kind) all.push_back(Global{static_cast<int>(i) + 1, slot.name, *slot.kind, slot.value});
    }
    return all;
}

void ShaderGlobals::Clear() {
    for (Slot& slot : Globals().slots) {
        slot.kind.reset();
        slot.value = glm::vec4(0.0f);
    }
}

}  // namespace engine
