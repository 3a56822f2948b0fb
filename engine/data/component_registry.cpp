/*
 * Holds the out-of-line lookups behind field and enum reading: ReadField runs the reader stored
 * with a field, and the process-wide EnumRegistry maps a C++ enum type to its names and values.
 */
#include "engine/data/component_registry.hpp"

namespace engine {

bool ReadField(const FieldInfo& field, void* record, const nlohmann::json& value, ReadContext& context) {
    return ReaderOf(field).read(record, value, context);
}

const std::pair<std::string, int>* EnumInfo::FindName(std::string_view n) const {
    for (const auto& entry : values)
        if (entry.first == n) return &entry;
    return nullptr;
}

// When two names share a value, the one listed first is found.
const std::pair<std::string, int>* EnumInfo::FindValue(int v) const {
    for (const auto& entry : values)
        if (entry.second == v) return &entry;
    return nullptr;
}

EnumRegistry& EnumRegistry::Shared() {
    static EnumRegistry registry;
    return registry;
}

const EnumInfo* EnumRegistry::Find(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

// Registering a type again replaces its names and values.
void EnumRegistry::Add(std::type_index type, EnumInfo info) { _enums[type] = std::move(info); }

}  // namespace engine
