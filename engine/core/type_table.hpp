// The type table: every component type the engine can create by name, with the
// fields it copies and whose references it remaps when a hierarchy is cloned
// (Instantiate), and the operations that bindings call. Entries are made by
// ComponentRegistry::Register (engine/data/component_registry.hpp), which also
// attaches how each field is read from a file; this layer never reads files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

using RefVisitor = std::function<void(Handle&)>;

// How a file's value becomes the field. The file layer's reader derives from this,
// makes it and uses it; this layer only keeps it with the field.
struct FieldReading {
    virtual ~FieldReading() = default;
};

struct FieldInfo {
    std::string name;
    std::shared_ptr<const FieldReading> reader;
    std::function<void(void* destination, const void* source)> copy;
    std::function<void(void* record, const RefVisitor& visit)> visitRefs;  // empty when the field holds no refs
};

struct RecordInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view name) const;
    bool HasRefs() const;
    void Copy(void* destination, const void* source) const;
    void VisitRefs(void* record, const RefVisitor& visit) const;
};

// An argument a binding passes to an operation: a value, or a scene object of the same file.
using BindingArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;
enum class ArgumentType { None, Bool, Int, Float, String, Object };
std::string_view ArgumentTypeName(ArgumentType type);

struct OperationInfo {
    std::string name;
    ArgumentType argument = ArgumentType::None;
    std::function<void(Component&, const BindingArgument&)> call;
};

// What a rule across fields found wrong: the field to name in the message, and why.
// An empty reason: the component is sound.
struct RuleBroken {
    std::string field;
    std::string reason;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    RecordInfo record;
    std::vector<OperationInfo> operations;
    // Rules that span fields or need references resolved ("an orbit needs a centre"), run on
    // each component of a file once the file is read; files that break one are refused.
    std::vector<std::function<RuleBroken(const Component&)>> rules;

    // The first rule the component breaks (an empty reason when it breaks none).
    RuleBroken CheckRules(const Component& component) const;
    // A new component of this type with every registered field copied from `source`.
    std::unique_ptr<Component> Clone(const Component& source) const;
    void VisitRefs(Component& component, const RefVisitor& visit) const;
    const OperationInfo* FindOperation(std::string_view op) const;
    // The first live component of exactly this type on the object, or null.
    Component* FindOn(const SceneObject& object) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Shared();

    // Registers T under `name` and runs T::Reflect when T has one. Registering twice is
    // harmless. Defined with the field readers, in engine/data/component_registry.hpp.
    template <class T> ComponentType& Register(std::string name);
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* Find(std::string_view name) const;
    template <class T> const ComponentType* Find() const { return Find(std::type_index(typeid(T))); }

private:
    // Takes a new type, or hands back the one already registered for its C++ type.
    ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> _types;
    std::unordered_map<std::type_index, ComponentType*> _byType;
    std::unordered_map<std::string, ComponentType*> _byName;
};

}  // namespace engine
