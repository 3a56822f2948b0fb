// How each kind of field reads from a scene file: booleans, numbers, texts,
// enums (by name or value), vectors, quaternions (x, y, z, w) or Euler angles
// (three numbers, degrees), colours ([r, g, b, a] or "#rrggbbaa"), references to
// objects, transforms or components (by path or "#id"), lists, optional values
// and nested records.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>  // the readers take a file's value; only field_codec.cpp reads it

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/color.hpp"

namespace engine {

// What a field reader needs: error reporting with the field path, and
// references to resolve once every object of the file exists.
class ReadContext {
public:
    struct Fixup {
        std::string path;        // what the file wrote: "Canvas/Loadout" or "#loadout"
        std::string objectPath;  // where it was written, for messages
        std::string fieldPath;
        // Stores the found object, or a part of it, in the reference; false with `error` set when
        // the object has nothing that fits.
        std::function<bool(SceneObject& target, std::string& error)> assign;
    };

    // Records the first failure, with the field path at that moment.
    void Fail(std::string message);
    bool Failed() const { return _failed; }
    const std::string& Message() const { return _message; }
    const std::string& FailedField() const { return _failedField; }

    // Pushes and pops must pair up on failure paths too, or later paths carry a stale name; Fail
    // has saved its own copy of the path by then.
    void PushField(std::string name) { _fields.push_back(std::move(name)); }
    void PopField() { _fields.pop_back(); }
    std::string FieldPath() const;

    // Set by whoever drives the reading before a field is read, because AddFixup copies it.
    std::string objectPath;
    // Both paths are copied now because references are resolved after reading, when the context
    // stands at another object and field.
    void AddFixup(std::string path, std::function<bool(SceneObject&, std::string&)> assign) {
        _fixups.push_back({std::move(path), objectPath, FieldPath(), std::move(assign)});
    }
    std::vector<Fixup>& Fixups() { return _fixups; }

private:
    bool _failed = false;
    std::string _message;
    std::string _failedField;
    std::vector<std::string> _fields;
    std::vector<Fixup> _fixups;
};

std::string_view JsonTypeName(const nlohmann::json& value);
// The registered name of a component type, for messages.
std::string ComponentTypeName(std::type_index type);
struct EnumInfo;
const EnumInfo* FindEnumInfo(std::type_index type);
std::optional<int> ReadEnumValue(const EnumInfo* info, const nlohmann::json& value, ReadContext& context);
template <class R> const struct RecordInfo& RecordOf();
bool ReadRecord(const struct RecordInfo& record, void* target, const nlohmann::json& value, ReadContext& context);
void VisitRecordRefs(const struct RecordInfo& record, void* target, const std::function<void(Handle&)>& visit);

template <class T> class TypeBuilder;
// One specialization per kind of field; the second parameter leaves room for enable_if conditions.
// Each has kHasRefs and Read, and those that can hold references also have Visit. A type that
// matches none has no Read and doesn't compile as a field.
template <class V, class = void> struct FieldCodec;

// The readers of the plain kinds, out of line so that what includes this reads no JSON
// library: each checks the value's kind (and range) and says what it found instead.
bool ReadBool(bool& out, const nlohmann::json& value, ReadContext& context);
// An integer within [lowest, highest], as the bits of a 64-bit two's complement number.
std::optional<std::uint64_t> ReadIntegerBits(const nlohmann::json& value, ReadContext& context, std::int64_t lowest,
                                             std::uint64_t highest);
// A finite number of at most `largest` either way.
std::optional<double> ReadNumber(const nlohmann::json& value, ReadContext& context, double largest);
bool ReadText(std::string& out, const nlohmann::json& value, ReadContext& context);
// The length of a list, or nothing (said) when the value is not one; ListItem is its i-th value.
std::optional<std::size_t> ReadListLength(const nlohmann::json& value, ReadContext& context);
const nlohmann::json& ListItem(const nlohmann::json& list, std::size_t i);
bool IsNull(const nlohmann::json& value);
bool IsText(const nlohmann::json& value);
// A reference's text (a path or "#id", with an optional ":Type") into `text`, left empty
// for a null value (no reference); false (said) when the value is neither.
bool ReadReferenceText(std::optional<std::string>& text, const nlohmann::json& value, ReadContext& context);

template <> struct FieldCodec<bool> {
    static constexpr bool kHasRefs = false;
    static bool Read(bool& out, const nlohmann::json& value, ReadContext& context) { return ReadBool(out, value, context); }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool kHasRefs = false;
    static bool Read(I& out, const nlohmann::json& value, ReadContext& context) {
        const std::optional<std::uint64_t> bits =
            ReadIntegerBits(value, context, static_cast<std::int64_t>(std::numeric_limits<I>::min()),
                            static_cast<std::uint64_t>(std::numeric_limits<I>::max()));
        if (!bits) return false;
        out = static_cast<I>(*bits);  // in range, so the bits convert back to the same value
        return true;
    }
};

template <class F> struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool kHasRefs = false;
    static bool Read(F& out, const nlohmann::json& value, ReadContext& context) {
        const std::optional<double> read = ReadNumber(value, context, static_cast<double>(std::numeric_limits<F>::max()));
        if (!read) return false;
        out = static_cast<F>(*read);
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static constexpr bool kHasRefs = false;
    static bool Read(std::string& out, const nlohmann::json& value, ReadContext& context) {
        return ReadText(out, value, context);
    }
};

// The enum's values pass through int; a type without registered info still reads from an integer,
// but not from a name.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHasRefs = false;
    static bool Read(E& out, const nlohmann::json& value, ReadContext& context) {
        std::optional<int> v = ReadEnumValue(FindEnumInfo(typeid(E)), value, context);
        if (!v) return false;
        out = static_cast<E>(*v);
        return true;
    }
};

bool ReadFloats(float* out, int count, const nlohmann::json& value, ReadContext& context, const char* what);

template <int N> struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kHasRefs = false;
    static bool Read(glm::vec<N, float, glm::defaultp>& out, const nlohmann::json& value, ReadContext& context) {
        // The values land in a scratch array first, so a bad one leaves the vector untouched. Four
        // slots cover glm's largest vector.
        float v[4] = {0, 0, 0, 0};
        if (!ReadFloats(v, N, value, context, "a vector")) return false;
        for (int i = 0; i < N; ++i) out[i] = v[i];
        return true;
    }
};

template <> struct FieldCodec<glm::quat> {
    static constexpr bool kHasRefs = false;
    static bool Read(glm::quat& out, const nlohmann::json& value, ReadContext& context);
};

template <> struct FieldCodec<Color> {
    static constexpr bool kHasRefs = false;
    static bool Read(Color& out, const nlohmann::json& value, ReadContext& context);
};

template <class V> struct FieldCodec<std::vector<V>> {
    static constexpr bool kHasRefs = FieldCodec<V>::kHasRefs;
    static bool Read(std::vector<V>& out, const nlohmann::json& value, ReadContext& context) {
        const std::optional<std::size_t> length = ReadListLength(value, context);
        if (!length) return false;
        out.clear();
        out.resize(*length);
        for (std::size_t i = 0; i < *length; ++i) {
            context.PushField("[" + std::to_string(i) + "]");
            bool ok = FieldCodec<V>::Read(out[i], ListItem(value, i), context);
            context.PopField();
            if (!ok) return false;
        }
        return true;
    }
    static void Visit(std::vector<V>& list, const std::function<void(Handle&)>& visit) {
        if constexpr (kHasRefs)
            for (V& item : list) FieldCodec<V>::Visit(item, visit);
    }
};

template <class V> struct FieldCodec<std::optional<V>> {
    static constexpr bool kHasRefs = FieldCodec<V>::kHasRefs;
    static bool Read(std::optional<V>& out, const nlohmann::json& value, ReadContext& context) {
        if (IsNull(value)) {
            out.reset();
            return true;
        }
        out.emplace();  // read in place: references found inside are fixed up at this address
        return FieldCodec<V>::Read(*out, value, context);
    }
    static void Visit(std::optional<V>& v, const std::function<void(Handle&)>& visit) {
        if constexpr (kHasRefs)
            if (v) FieldCodec<V>::Visit(*v, visit);
    }
};

// A reference names an object by path ("Canvas/Loadout") or id ("#loadout"); a
// component reference may add ":Type" to pick a component of that registered
// type when the object has several of the kind the field holds ("Door:CapsuleCollider").
Component* FindComponentNamed(SceneObject& object, std::string_view type_name);

template <class T> struct FieldCodec<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static bool Read(Ref<T>& out, const nlohmann::json& value, ReadContext& context) {
        out.Reset();
        std::optional<std::string> written;
        if (!ReadReferenceText(written, value, context)) return false;
        if (!written) return true;
        std::string path = std::move(*written);
        std::string type_name;
        if (std::size_t colon = path.rfind(':'); colon != std::string::npos) {
            type_name = path.substr(colon + 1);
            path.resize(colon);
        }
        Ref<T>* slot = &out;
        context.AddFixup(path, [slot, type_name](SceneObject& target, std::string& error) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                if (!type_name.empty()) return error = "an object reference can't name a component type", false;
                *slot = &target;
            } else if constexpr (std::is_base_of_v<Transform, T>) {
                T* t = dynamic_cast<T*>(&target.GetTransform());
                if (!t) return error = "it has no " + ComponentTypeName(typeid(T)), false;
                *slot = t;
            } else {
                T* c = type_name.empty() ? target.GetComponent<T>()
                                         : dynamic_cast<T*>(FindComponentNamed(target, type_name));
                if (!c) return error = "it has no " + (type_name.empty() ? ComponentTypeName(typeid(T)) : type_name), false;
                *slot = c;
            }
            return true;
        });
        return true;
    }
    static void Visit(Ref<T>& ref, const std::function<void(Handle&)>& visit) {
        Handle h = ref.GetHandle();
        visit(h);
        ref = Ref<T>(static_cast<T*>(HandleTable::Resolve(h)));
    }
};

// A nested record: a plain struct with a static Reflect listing its fields.
template <class R> struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                                                         requires(TypeBuilder<R>& builder) { R::Reflect(builder); }>> {
    static constexpr bool kHasRefs = true;  // checked per record at run time
    static bool Read(R& out, const nlohmann::json& value, ReadContext& context) {
        return ReadRecord(RecordOf<R>(), &out, value, context);
    }
    static void Visit(R& record, const std::function<void(Handle&)>& visit) {
        VisitRecordRefs(RecordOf<R>(), &record, visit);
    }
};

}  // namespace engine
