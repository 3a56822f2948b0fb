/*
 * Turns JSON values into field values for the FieldCodec templates, keeping the JSON library out
 * of their header. Each reader checks the kind of value first, and on a mismatch reports through
 * ReadContext::Fail and returns false or nothing. ReadRecord drives nested records: it pushes a
 * field's name, runs that field's reader and pops the name, so a failure deep inside knows its
 * full path. References are only read as text here; objects are attached later through fixups.
 */
#include "engine/data/field_codec.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/component_registry.hpp"
#include "engine/math/euler.hpp"

namespace engine {

// Only the first failure counts. The path is captured now because callers pop their field names as
// they return, and it would be lost by the time anyone reads the message.
void ReadContext::Fail(std::string message) {
    if (_failed) return;
    _failed = true;
    _message = std::move(message);
    _failedField = FieldPath();
}

// List indexes are pushed with their brackets and take no dot before them: "points", "[2]",
// "speed" gives "points[2].speed".
std::string ReadContext::FieldPath() const {
    std::string path;
    for (const std::string& part : _fields) {
        if (!path.empty() && part.front() != '[') path += '.';
        path += part;
    }
    return path;
}

std::string_view JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

std::string ComponentTypeName(std::type_index type) {
    if (const ComponentType* t = ComponentRegistry::Shared().Find(type)) return t->name;
    if (type == std::type_index(typeid(Transform))) return "Transform";
    return "component of the expected type";
}

// Returns null both for an unregistered type name and for an object without such a component, so a
// caller can't tell the two apart.
Component* FindComponentNamed(SceneObject& object, std::string_view type_name) {
    const ComponentType* type = ComponentRegistry::Shared().Find(type_name);
    return type ? type->FindOn(object) : nullptr;
}

const EnumInfo* FindEnumInfo(std::type_index type) { return EnumRegistry::Shared().Find(type); }

bool ReadBool(bool& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_boolean()) return context.Fail("expected true or false, found " + std::string(JsonTypeName(value))), false;
    out = value.get<bool>();
    return true;
}

// One function serves every integer width: the caller passes its type's limits and casts the bits
// back. For an 8-bit signed field the limits are -128 and 127, so -5 passes as a 64-bit pattern
// that casts back to -5, while 200 is refused.
std::optional<std::uint64_t> ReadIntegerBits(const nlohmann::json& value, ReadContext& context, std::int64_t lowest,
                                             std::uint64_t highest) {
    if (!value.is_number_integer()) {
        context.Fail("expected an integer, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    // The library keeps unsigned numbers apart, and values above the signed 64-bit maximum fit
    // only there, so they are compared without passing through a signed type.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > highest) return context.Fail("integer out of range"), std::nullopt;
        return v;
    }
    const auto v = value.get<std::int64_t>();
    // The sign is tested before the cast, since a negative number cast to unsigned would look huge
    // and be refused.
    if (v < lowest || (v > 0 && static_cast<std::uint64_t>(v) > highest))
        return context.Fail("integer out of range"), std::nullopt;
    return static_cast<std::uint64_t>(v);
}

std::optional<double> ReadNumber(const nlohmann::json& value, ReadContext& context, double largest) {
    if (!value.is_number()) {
        context.Fail("expected a number, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    const double read = value.get<double>();
    // The comparison is made in double, before the caller narrows the value. For a float field
    // 1e39 is finite here but above the float maximum, so it is refused instead of overflowing.
    if (!std::isfinite(read) || std::abs(read) > largest) return context.Fail("expected a finite number"), std::nullopt;
    return read;
}

bool ReadText(std::string& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_string()) return context.Fail("expected a text, found " + std::string(JsonTypeName(value))), false;
    out = value.get<std::string>();
    return true;
}

std::optional<std::size_t> ReadListLength(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_array()) {
        context.Fail("expected a list, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    return value.size();
}

const nlohmann::json& ListItem(const nlohmann::json& list, std::size_t i) { return list[i]; }

bool IsNull(const nlohmann::json& value) { return value.is_null(); }

bool IsText(const nlohmann::json& value) { return value.is_string(); }

// True with `text` empty means the file wrote null, a deliberate "no reference"; callers must
// check for it before using the text.
bool ReadReferenceText(std::optional<std::string>& text, const nlohmann::json& value, ReadContext& context) {
    text.reset();
    if (value.is_null()) return true;
    if (!value.is_string())
        return context.Fail("expected a reference (a path or \"#id\"), found " + std::string(JsonTypeName(value))), false;
    text = value.get<std::string>();
    return true;
}

// Without registered info an integer is accepted unchecked and a name is refused, as there is
// nothing to look either up in.
std::optional<int> ReadEnumValue(const EnumInfo* info, const nlohmann::json& value, ReadContext& context) {
    if (value.is_number_integer()) {
        int v = value.get<int>();
        if (info && !info->FindValue(v)) {
            context.Fail("no " + info->name + " has the value " + std::to_string(v));
            return std::nullopt;
        }
        return v;
    }
    if (value.is_string() && info) {
        if (const auto* entry = info->FindName(value.get<std::string>())) return entry->second;
        context.Fail("no " + info->name + " is named \"" + value.get<std::string>() + "\"");
        return std::nullopt;
    }
    context.Fail("expected a name or an integer, found " + std::string(JsonTypeName(value)));
    return std::nullopt;
}

// Elements are written as they are read, so a failure can leave `out` partly filled. The codecs
// pass a local array and copy it to the field only on success.
bool ReadFloats(float* out, int count, const nlohmann::json& value, ReadContext& context, const char* what) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        context.Fail(std::string("expected ") + what + " of " + std::to_string(count) + " numbers, found " +
                     std::string(JsonTypeName(value)));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) {
            context.Fail(std::string("expected ") + what + " of numbers");
            return false;
        }
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
        // Tested after the conversion to float, so the check applies to the value that is actually
        // stored.
        if (!std::isfinite(out[i])) {
            context.Fail(std::string("expected ") + what + " of finite numbers");
            return false;
        }
    }
    return true;
}

bool FieldCodec<glm::quat>::Read(glm::quat& out, const nlohmann::json& value, ReadContext& context) {
    float v[4];
    // Exactly three numbers mean Euler angles. Everything else goes to the four-number read, whose
    // error text therefore names both forms.
    if (value.is_array() && value.size() == 3) {
        if (!ReadFloats(v, 3, value, context, "Euler angles")) return false;
        out = QuatFromEuler({v[0], v[1], v[2]});
        return true;
    }
    if (!ReadFloats(v, 4, value, context, "a rotation (three Euler angles or x, y, z, w)")) return false;
    // The file's order is x, y, z, w, but this constructor takes w first.
    glm::quat q(v[3], v[0], v[1], v[2]);
    // A length near zero gives no direction to normalize. Other lengths are accepted and scaled,
    // so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (glm::length(q) < 1e-6f) return context.Fail("a rotation quaternion can't be zero"), false;
    out = glm::normalize(q);
    return true;
}

bool FieldCodec<Color>::Read(Color& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (text.size() != 7 && text.size() != 9) return context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
        if (text[0] != '#') return context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
        float channels[4] = {1, 1, 1, 1};
        // Two digits make a channel: "#ff8000" runs three times and gives 1, 128/255 (about 0.5)
        // and 0, leaving alpha at its default of 1. Nine characters allow a fourth pass that sets
        // alpha.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            int hi = hex(text[1 + i * 2]), lo = hex(text[2 + i * 2]);
            if (hi < 0 || lo < 0) return context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    // Three numbers leave alpha at 1. List values are not limited to 0 to 1, so a channel of 2 is
    // kept as written.
    float v[4] = {1, 1, 1, 1};
    if (value.is_array() && value.size() == 3) {
        if (!ReadFloats(v, 3, value, context, "a colour")) return false;
    } else if (!ReadFloats(v, 4, value, context, "a colour")) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Fields the file leaves out keep the value they already had, and an empty object is accepted. A
// failure stops at once, leaving the fields read before it changed.
bool ReadRecord(const RecordInfo& record, void* target, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected an object, found " + std::string(JsonTypeName(value))), false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* field = record.FindField(it.key());
        // Pushed before the unknown-field check so that the error path includes the offending key.
        // Each way out of the loop body must pop it again, or later paths would carry a stale
        // name.
        context.PushField(it.key());
        if (!field) {
            context.Fail("unknown field");
            context.PopField();
            return false;
        }
        bool ok = ReadField(*field, target, it.value(), context);
        context.PopField();
        if (!ok) return false;
    }
    return true;
}

void VisitRecordRefs(const RecordInfo& record, void* target, const std::function<void(Handle&)>& visit) {
    record.VisitRefs(target, visit);
}

}  // namespace engine
