// PersistentSingleton<T>: a manager that exists once for the whole run. The
// first instance keeps its scene object, and every ancestor of it, alive
// across reloads of the main scene; every later copy (each reload brings the
// main scene's own copy along) destroys its object at the end of the frame.
// So counters, caches and loaded data held by the manager carry over reloads,
// and the scene data set on the copies is ignored.
//
//   class DataManager : public PersistentSingleton<DataManager> {
//       void Awake() override {
//           PersistentSingleton<DataManager>::Awake();  // the base step always comes first
//           ...                                        // also runs on a doomed copy
//       }
//   };
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/core/world_instance.hpp"
#include "game/framework/singleton.hpp"

namespace Halvane::Scripts::Managers {

template <class T>
class PersistentSingleton : public engine::Component {
public:
    // The live instance of the world in use: the first active T in its scenes, else a new
    // one on a new empty object (its Awake runs inside), said in one warning line as
    // Singleton's accessor says it. Null only when no world exists.
    static T* Instance(CallerPlace caller = CallerPlace::Here());
    // The instance when the world in use has one, else null: nothing is made.
    static T* Existing();

protected:
    // Registers the first instance and marks its hierarchy to survive reloads;
    // a later copy destroys its own object (deferred to the end of the frame).
    void Awake() override;

    // The one live instance of the world in use; reads as empty once its object is destroyed
    // (each world has its own, and a world that goes away takes it along).
    static inline engine::WorldInstance<T> _instance;

private:
    // Marks the object and each ancestor up to the root: the reload keeps roots that
    // are marked, so an unmarked root would take a manager on a child down with it.
    static void KeepAcrossReloads(engine::SceneObject& object);
};

template <class T> T* PersistentSingleton<T>::Existing() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (!_instance) {
        // Found before its own Awake (an earlier component of the same scene load
        // asking for it): it is the instance, so it must survive like one.
        if (T* found = world->FindFirstObjectOfType<T>()) {
            _instance = found;
            KeepAcrossReloads(*found->Object());
        }
    }
    return _instance.Get();
}

template <class T> T* PersistentSingleton<T>::Instance(CallerPlace caller) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error("No world is running; a manager can't be created");
        return nullptr;
    }
    if (T* existing = Existing()) return existing;
    engine::SceneObject* holder = world->CreateObject("Singleton");
    T* created = holder->template AddComponent<T>();  // Awake registers it and marks the holder
    if (!created->TypeName().empty()) holder->SetName(std::string(created->TypeName()));
    if (!_instance) {  // an overriding Awake that skipped the base step
        _instance = created;
        KeepAcrossReloads(*holder);
    }
    engine::Log::Warning(NoManagerLine(holder->Name(), caller));
    return _instance.Get();
}

template <class T> void PersistentSingleton<T>::Awake() {
    // (Awake only ever runs while the game runs: our program has no authoring mode.)
    T* self = static_cast<T*>(this);
    if (!_instance) {
        _instance = self;
        KeepAcrossReloads(*Object());
    } else if (_instance.Get() != self) {
        GetWorld().Destroy(Object());
    } else {
        KeepAcrossReloads(*Object());  // found by the accessor before its Awake; marking twice is harmless
    }
}

template <class T> void PersistentSingleton<T>::KeepAcrossReloads(engine::SceneObject& object) {
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) t->Object()->MarkSurvivesReload();
}

}  // namespace Halvane::Scripts::Managers
