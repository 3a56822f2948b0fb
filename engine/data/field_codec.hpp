// How each kind of field reads from a scene file: booleans, numbers, texts,
// enums (by name or value), vectors, quaternions (x, y, z, w) or Euler angles
// (three numbers, degrees), colours ([r, g, b, a] or "#rrggbbaa"), references to
// objects, transforms or components (by path or "#id"), lists, optional values
// and nested records.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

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

template <> struct FieldCodec<bool> {
    static constexpr bool kHasRefs = false;
    static bool Read(bool& out, const nlohmann::json& value, ReadContext& context) {
        if (!value.is_boolean()) return context.Fail("expected true or false, found " + std::string(JsonTypeName(value))), false;
        out = value.get<bool>();
        return true;
    }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool kHasRefs = false;
    static bool Read(I& out, const nlohmann::json& value, ReadContext& context) {
        if (!value.is_number_integer()) return context.Fail("expected an integer, found " + std::string(JsonTypeName(value))), false;
        // The parser stores numbers without a minus sign as unsigned and negative ones as signed,
        // so each branch compares at 64 bits before the narrowing cast: for a signed 8-bit field
        // 200 is over 127 and fails, while -128 passes.
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return context.Fail("integer out of range"), false;
            out = static_cast<I>(v);
        } else {
            auto v = value.get<std::int64_t>();
            // For an unsigned field the minimum is 0, so -1 fails here. The upper test is for a
            // positive number held as signed, and compares unsigned so that a 64-bit maximum isn't
            // cut.
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
                return context.Fail("integer out of range"), false;
            out = static_cast<I>(v);
        }
        return true;
    }
};

template <class F> struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool kHasRefs = false;
    static bool Read(F& out, const nlohmann::json& value, ReadContext& context) {
        if (!value.is_number()) return context.Fail("expected a number, found " + std::string(JsonTypeName(value))), false;
        const double read = value.get<double>();
        // Checked as a double, before the cast: 1e39 fits a double but not a float.
        if (!std::isfinite(read) || std::abs(read) > static_cast<double>(std::numeric_limits<F>::max()))
            return context.Fail("expected a finite number"), false;
        out = static_cast<F>(read);
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static constexpr bool kHasRefs = false;
    static bool Read(std::string& out, const nlohmann::json& value, ReadContext& context) {
        if (!value.is_string()) return context.Fail("expected a text, found " + std::string(JsonTypeName(value))), false;
        out = value.get<std::string>();
        return true;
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

// Elements are read by V's own codec, so lists nest. V can't be bool, because std::vector<bool>
// hands out proxies that don't bind to bool&.
template <class V> struct FieldCodec<std::vector<V>> {
    static constexpr bool kHasRefs = FieldCodec<V>::kHasRefs;
    static bool Read(std::vector<V>& out, const nlohmann::json& value, ReadContext& context) {
        if (!value.is_array()) return context.Fail("expected a list, found " + std::string(JsonTypeName(value))), false;
        out.clear();
        // The list gets its full size before any element is read: a reference element hands its
        // address to a fixup, and growing the list afterwards could move it.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.PushField("[" + std::to_string(i) + "]");
            bool ok = FieldCodec<V>::Read(out[i], value[i], context);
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
        // Null means no value here, so an inner type that takes null itself, such as Ref, never
        // sees it.
        if (value.is_null()) {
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
// type when the object has several of the kind the field holds ("Scissor:CapsuleCollider").
Component* FindComponentNamed(SceneObject& object, std::string_view type_name);

// Reading only notes what the file wrote; the fixup fills in the pointer later, since the named
// object may come further down the file. Until then the reference is null.
template <class T> struct FieldCodec<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static bool Read(Ref<T>& out, const nlohmann::json& value, ReadContext& context) {
        // Null in the file is a valid empty reference and needs no fixup; the reset also clears a
        // value set earlier, such as one copied from a template.
        out.Reset();
        if (value.is_null()) return true;
        if (!value.is_string())
            return context.Fail("expected a reference (a path or \"#id\"), found " + std::string(JsonTypeName(value))), false;
        std::string path = value.get<std::string>();
        std::string type_name;
        // "Scissor:CapsuleCollider" has its last colon at 7: the type is "CapsuleCollider" and the
        // path shrinks to "Scissor".
        if (std::size_t colon = path.rfind(':'); colon != std::string::npos) {
            type_name = path.substr(colon + 1);
            path.resize(colon);
        }
        // The fixup writes through this address, so the field must not move or be destroyed before
        // the fixups have run.
        Ref<T>* slot = &out;
        context.AddFixup(path, [slot, type_name](SceneObject& target, std::string& error) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                if (!type_name.empty()) return error = "an object reference can't name a component type", false;
                *slot = &target;
            } else if constexpr (std::is_base_of_v<Transform, T>) {
                // An object has one transform, so a reference to a kind of transform is a cast
                // rather than a search; it fails when the object holds another kind.
                T* t = dynamic_cast<T*>(&target.GetTransform());
                if (!t) return error = "it has no " + ComponentTypeName(typeid(T)), false;
                *slot = t;
            } else {
                // With a type name the component is looked up by that name and must still be a T;
                // an unknown name, a missing component and a wrong kind all give null and the same
                // message.
                T* c = type_name.empty() ? target.GetComponent<T>()
                                         : dynamic_cast<T*>(FindComponentNamed(target, type_name));
                if (!c) return error = "it has no " + (type_name.empty() ? ComponentTypeName(typeid(T)) : type_name), false;
                *slot = c;
            }
            return true;
        });
        return true;
    }
    // The visitor may change the handle it is given, to point the reference at another object, so
    // the reference is rebuilt from it afterwards. The cast isn't checked: the handle has to lead
    // to a T.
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
