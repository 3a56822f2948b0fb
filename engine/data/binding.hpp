// Binding: a button or switch in a scene file names a target object, a
// component type on it, an operation and an optional argument:
//   {"target": "Music", "component": "AudioSource", "operation": "SetVolume", "argument": 0.5}
// An operation that takes a scene object is given the object's path in the file:
//   {"target": "Menu", "component": "Screens", "operation": "Hide", "argument": "Canvas/Popup"}
// The file is refused at load time when any part of that does not exist.
#pragma once

#include <string>

#include "engine/data/component_registry.hpp"

namespace engine {

struct Binding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    BindingArgument argument;

    // Calls the operation; false (with an error line) when the target or its component is gone.
    bool Invoke() const;
};

template <> struct FieldCodec<Binding> {
    static constexpr bool kHasRefs = true;
    static bool Read(Binding& out, const nlohmann::json& value, ReadContext& context);
    static void Visit(Binding& binding, const std::function<void(Handle&)>& visit) {
        FieldCodec<Ref<SceneObject>>::Visit(binding.target, visit);
        if (auto* object = std::get_if<Ref<SceneObject>>(&binding.argument)) FieldCodec<Ref<SceneObject>>::Visit(*object, visit);
    }
};

}  // namespace engine
