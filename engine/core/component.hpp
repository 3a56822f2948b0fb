// Component: one behaviour on a scene object. Its lifecycle, in order:
//   1. Awake       once, when its object is first active in the hierarchy
//   2. OnEnable    each time it becomes active and enabled
//   3. Start       once, before its first Update (only while enabled)
//   4. FixedUpdate each physics step; Update each frame; LateUpdate after the tweens
//   5. OnDisable   each time it stops being active and enabled
//   6. OnDestroy   once, when it or its object is destroyed (if it was awake)
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    // The scene object this component sits on.
    SceneObject* Object() const { return _object; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    // Enabling or disabling runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledCalled; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lower runs first at a scene load, an instantiate and every frame (default 0).
    virtual int ExecutionOrder() const { return 0; }
    // The registered type name ("BoxCollider"); empty for unregistered types.
    std::string_view TypeName() const;

    // Lifecycle steps (see the list at the top of this file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // The primary pointer pressed / released on this object's collider.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // The app going to the background (true) or coming back (false); the app quitting.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a delayed routine now; it runs until its first wait. It stops when
    // this object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Runs `call` after `seconds` of scaled game time, unless cancelled or destroyed first.
    void Invoke(std::function<void()> call, float seconds);
    // Cancels every scheduled call of this component.
    void CancelInvokes();

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _destroyed = false;
    bool _isTransform = false;
    std::uint64_t _sequence = 0;   // creation order: scene order at a load
    int _order = 0;                // ExecutionOrder(), cached when added
    int _updateIndex = -1;         // slot in the world's update list, -1 when not in it
};

}  // namespace engine
