// WorldInstance<T>: a static accessor (a manager's "Instance") that answers within
// the world in use (see World::Current), so a level played in a world of its own and
// the game's world each see only their own instance. It reads and assigns like a Ref:
//
//   static engine::WorldInstance<Manager> Instance;       // in the class
//   void Awake() override { Instance = this; }           // the instance of its own world
//   if (Manager* manager = Instance.Get()) ...            // the one of the world in use
#pragma once

#include <cstddef>
#include <typeindex>

#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace engine {

template <class T>
class WorldInstance {
public:
    WorldInstance() = default;
    WorldInstance(const WorldInstance&) = delete;
    WorldInstance& operator=(const WorldInstance&) = delete;

    // The instance of the world in use; null when it has none (or no world exists).
    T* Get() const {
        World* world = World::CurrentOrNull();
        return world ? static_cast<T*>(world->FindInstance(typeid(T))) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator Ref<T>() const { return Ref<T>(Get()); }

    // Makes `instance` the one of its own world.
    WorldInstance& operator=(T* instance) {
        if (instance) instance->GetWorld().SetInstance(typeid(T), instance);
        else Reset();
        return *this;
    }
    WorldInstance& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    // The world in use forgets its instance.
    void Reset() {
        if (World* world = World::CurrentOrNull()) world->SetInstance(typeid(T), nullptr);
    }
};

}  // namespace engine
