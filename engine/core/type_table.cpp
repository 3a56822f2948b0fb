/*
 * Looks up component types by C++ type or name and works on their fields through stored function
 * objects, without knowing the concrete class. World::CloneHierarchy finds a type here, calls
 * Clone on each component it copies, and later runs VisitRefs to redirect handles to the copies.
 * Registry entries are allocated one by one and kept, so pointers to them survive further
 * registrations.
 */
#include "engine/core/type_table.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

const FieldInfo* RecordInfo::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

bool RecordInfo::HasRefs() const {
    for (const FieldInfo& field : fields)
        if (field.visitRefs) return true;
    return false;
}

// Both pointers must address the record type the fields were registered for; a void pointer can't
// be checked here.
void RecordInfo::Copy(void* destination, const void* source) const {
    for (const FieldInfo& field : fields) field.copy(destination, source);
}

void RecordInfo::VisitRefs(void* record, const RefVisitor& visit) const {
    for (const FieldInfo& field : fields)
        if (field.visitRefs) field.visitRefs(record, visit);
}

std::string_view ArgumentTypeName(ArgumentType type) {
    switch (type) {
        case ArgumentType::None: return "no argument";
        case ArgumentType::Bool: return "a boolean";
        case ArgumentType::Int: return "an integer";
        case ArgumentType::Float: return "a number";
        case ArgumentType::String: return "a text";
        case ArgumentType::Object: return "an object";
    }
    return "";
}

// Begins with a freshly created component, so anything not registered as a field keeps its initial
// value; the caller sets owner, order and enabled state.
std::unique_ptr<Component> ComponentType::Clone(const Component& source) const {
    std::unique_ptr<Component> copy = create();
    record.Copy(copy.get(), &source);
    return copy;
}

void ComponentType::VisitRefs(Component& component, const RefVisitor& visit) const {
    record.VisitRefs(&component, visit);
}

RuleBroken ComponentType::CheckRules(const Component& component) const {
    for (const auto& rule : rules)
        if (RuleBroken broken = rule(component); !broken.reason.empty()) return broken;
    return {};
}

const OperationInfo* ComponentType::FindOperation(std::string_view op) const {
    for (const OperationInfo& info : operations)
        if (info.name == op) return &info;
    return nullptr;
}

Component* ComponentType::FindOn(const SceneObject& object) const {
    for (const auto& component : object.Components()) {
        const Component& held = *component;
        // typeid on a reference gives the dynamic type, so a component of a derived class doesn't
        // match.
        if (std::type_index(typeid(held)) == type && held.Alive()) return component.get();
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // A repeated type keeps its first entry; the one passed in is dropped, along with its name.
    if (auto it = _byType.find(type->type); it != _byType.end()) return *it->second;
    ComponentType& added = *type;
    _byType[added.type] = &added;
    _byName[added.name] = &added;
    _types.push_back(std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

}  // namespace engine
