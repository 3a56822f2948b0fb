// How registered components are read from files: ComponentRegistry::Register runs a
// type's static Reflect function, which names the fields that scene files set and
// the operations that bindings call; each field gets its copy and reference visit
// in the type table (engine/core/type_table.hpp) and its reader here.
//
//   struct Spinner : engine::Component {
//       float moveSpeed = 10;
//       void Tap();
//       template <class B> static void Reflect(B& t) {
//           t.Field("moveSpeed", &Spinner::moveSpeed);
//           t.Operation("Tap", &Spinner::Tap);
//       }
//   };
//   registry.Register<Spinner>("Spinner");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // readers take a file's value by reference; field_codec.cpp reads it

#include "engine/core/type_table.hpp"

namespace engine {

class ReadContext;

// The reader Register gives each field (kept in the type table as its FieldReading).
struct FieldReader : FieldReading {
    using Read = std::function<bool(void* record, const nlohmann::json& value, ReadContext& context)>;
    explicit FieldReader(Read r) : read(std::move(r)) {}
    Read read;
};

// The reader of a field made by Register: every field's reading is a FieldReader.
inline const FieldReader& ReaderOf(const FieldInfo& field) { return static_cast<const FieldReader&>(*field.reader); }

// Reads a file's value into the field of `record`; false (with the reason in `context`) when refused.
bool ReadField(const FieldInfo& field, void* record, const nlohmann::json& value, ReadContext& context);

// ---------------------------------------------------------------- enums

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::pair<std::string, int>* FindName(std::string_view n) const;
    const std::pair<std::string, int>* FindValue(int v) const;
};

class EnumRegistry {
public:
    static EnumRegistry& Shared();
    template <class E> void Register(std::string name, std::vector<std::pair<std::string, int>> values) {
        Add(typeid(E), EnumInfo{std::move(name), std::move(values)});
    }
    const EnumInfo* Find(std::type_index type) const;

private:
    void Add(std::type_index type, EnumInfo info);
    std::unordered_map<std::type_index, EnumInfo> _enums;
};

// Nested records (plain structs with a static Reflect) have their field table built once.
template <class R> const RecordInfo& RecordOf();

}  // namespace engine

#include "engine/data/field_codec.hpp"

namespace engine {

template <class T> class TypeBuilder {
public:
    TypeBuilder(RecordInfo& record, std::vector<OperationInfo>* operations,
                std::vector<std::function<RuleBroken(const Component&)>>* rules = nullptr)
        : _record(record), _operations(operations), _rules(rules) {}

    // A field set by scene files under `name`; the member may belong to a base class of T.
    template <class V, class C> TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        V T::*m = member;
        FieldInfo field;
        field.name = std::move(name);
        field.reader = std::make_shared<FieldReader>(
            FieldReader{[m](void* record, const nlohmann::json& value, ReadContext& context) {
                return FieldCodec<V>::Read(static_cast<T*>(record)->*m, value, context);
            }});
        field.copy = [m](void* destination, const void* source) {
            static_cast<T*>(destination)->*m = static_cast<const T*>(source)->*m;
        };
        if constexpr (FieldCodec<V>::kHasRefs) {
            field.visitRefs = [m](void* record, const RefVisitor& visit) {
                FieldCodec<V>::Visit(static_cast<T*>(record)->*m, visit);
            };
        }
        _record.fields.push_back(std::move(field));
        return *this;
    }

    // A field some values of which a file may not hold: `check(value)` says why a value read
    // from a file is refused (the file is refused with that reason), or returns "" to accept it.
    //   t.Field("moveSpeed", &Spinner::moveSpeed, [](float v) { return v > 0 ? "" : "must be above 0"; });
    template <class V, class C, class Check> TypeBuilder& Field(std::string name, V C::*member, Check check) {
        Field(std::move(name), member);
        V T::*m = member;
        FieldInfo& field = _record.fields.back();
        field.reader = std::make_shared<FieldReader>(FieldReader{
            [m, check, read = ReaderOf(field).read](void* record, const nlohmann::json& value, ReadContext& context) {
                if (!read(record, value, context)) return false;
                std::string refused = check(static_cast<const T*>(record)->*m);
                if (refused.empty()) return true;
                context.Fail(std::move(refused));
                return false;
            }});
        return *this;
    }

    // A rule across fields, checked once a file's references are resolved: `rule(component)`
    // returns the field to name and why the file is refused, or an empty reason.
    //   t.Rule([](const Spinner& s) { return s.orbiting && !s.orbitCentre
    //                                     ? RuleBroken{"orbitCentre", "an orbit needs a centre"}
    //                                     : RuleBroken{}; });
    template <class Check> TypeBuilder& Rule(Check rule) {
        if (_rules)
            _rules->push_back([rule](const Component& c) -> RuleBroken { return rule(static_cast<const T&>(c)); });
        return *this;
    }

    // An operation that bindings may call: no argument, or one bool, int, float, text or scene
    // object (SceneObject*, named in the file by its path and checked when the file loads).
    template <class C> TypeBuilder& Operation(std::string name, void (C::*op)()) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation(std::move(name), ArgumentType::None,
                     [op](Component& c, const BindingArgument&) { (static_cast<T&>(c).*op)(); });
        return *this;
    }
    template <class C, class A> TypeBuilder& Operation(std::string name, void (C::*op)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        AddOperation(std::move(name), ArgumentTypeOf<Arg>(), [op](Component& c, const BindingArgument& argument) {
            (static_cast<T&>(c).*op)(ArgumentAs<Arg>(argument));
        });
        return *this;
    }

private:
    template <class Arg> static constexpr ArgumentType ArgumentTypeOf() {
        if constexpr (std::is_same_v<Arg, bool>) return ArgumentType::Bool;
        else if constexpr (std::is_same_v<Arg, int>) return ArgumentType::Int;
        else if constexpr (std::is_same_v<Arg, float>) return ArgumentType::Float;
        else if constexpr (std::is_same_v<Arg, SceneObject*>) return ArgumentType::Object;
        else {
            static_assert(std::is_same_v<Arg, std::string>,
                          "operations take bool, int, float, std::string or SceneObject*");
            return ArgumentType::String;
        }
    }
    template <class Arg> static Arg ArgumentAs(const BindingArgument& argument) {
        if constexpr (std::is_same_v<Arg, SceneObject*>) {
            const Ref<SceneObject>* object = std::get_if<Ref<SceneObject>>(&argument);
            return object ? object->Get() : nullptr;
        } else {
            if (const Arg* value = std::get_if<Arg>(&argument)) return *value;
            if constexpr (std::is_same_v<Arg, float>)
                if (const int* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
            return Arg{};
        }
    }
    void AddOperation(std::string name, ArgumentType type, std::function<void(Component&, const BindingArgument&)> call) {
        if (_operations) _operations->push_back({std::move(name), type, std::move(call)});
    }

    RecordInfo& _record;
    std::vector<OperationInfo>* _operations;
    std::vector<std::function<RuleBroken(const Component&)>>* _rules;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) { T::Reflect(builder); };

template <class T> ComponentType& ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = _byType.find(typeid(T)); it != _byType.end()) return *it->second;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(type->record, &type->operations, &type->rules);
        T::Reflect(builder);
    }
    return Add(std::move(type));
}

template <class R> const RecordInfo& RecordOf() {
    static const RecordInfo info = [] {
        RecordInfo record;
        TypeBuilder<R> builder(record, nullptr);
        R::Reflect(builder);
        return record;
    }();
    return info;
}

}  // namespace engine
