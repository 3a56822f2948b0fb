// Singleton<T>: a manager that exists once per scene. The instance created
// last wins; nothing is kept across reloads and no copy is destroyed, so after
// a reload the old reference reads as empty and the accessor finds (or makes)
// the new scene's one.
//
//   class CameraManager : public Singleton<CameraManager> { ... };
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/core/world_instance.hpp"

namespace Halvane::Scripts::Managers {

// Where the code that asks for a manager is, from the compilers' own builtins (the
// browser build's C++ library has no <source_location>): a default argument of this
// kind is filled in at the call.
struct CallerPlace {
    const char* file;
    const char* function;
    unsigned line;
    static constexpr CallerPlace Here(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                      unsigned line = __builtin_LINE()) {
        return {file, function, line};
    }
};

// "No DataManager in the scene: one is made for Enter (game/flow/loadout_state.cpp:27)".
std::string NoManagerLine(std::string_view manager, const CallerPlace& caller);

template <class T>
class Singleton : public engine::Component {
public:
    // The live instance of the world in use: the first active T in its scenes, else a new
    // one on a new empty object (its Awake runs inside), said in one warning line that names
    // the manager and the code that asked for it: a scene that ships without a manager its
    // pieces need has a fault, which this keeps in sight. Null only when no world exists.
    static T* Instance(CallerPlace caller = CallerPlace::Here());
    // The instance when the world in use has one, else null: nothing is made.
    static T* Existing();

protected:
    // Takes over the instance, replacing any earlier one.
    void Awake() override { _instance = static_cast<T*>(this); }

    // The instance of the world in use; reads as empty once its object is destroyed.
    static inline engine::WorldInstance<T> _instance;
};

template <class T> T* Singleton<T>::Existing() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (!_instance) _instance = world->FindFirstObjectOfType<T>();
    return _instance.Get();
}

template <class T> T* Singleton<T>::Instance(CallerPlace caller) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error("No world is running; a manager can't be created");
        return nullptr;
    }
    if (!_instance) _instance = world->FindFirstObjectOfType<T>();
    if (!_instance) {
        engine::SceneObject* holder = world->CreateObject("Singleton");
        T* created = holder->template AddComponent<T>();
        if (!created->TypeName().empty()) holder->SetName(std::string(created->TypeName()));
        if (!_instance) _instance = created;  // an overriding Awake that skipped the base step
        engine::Log::Warning(NoManagerLine(holder->Name(), caller));
    }
    return _instance.Get();
}

}  // namespace Halvane::Scripts::Managers
