// World: the live scene objects, the frame loop and everything it drives.
//
// One frame, in order:
//   1. input                  (systems' BeginFrame)
//   2. physics steps          (fixed step; FixedUpdate, then systems' PhysicsStep with their callbacks)
//   3. Start of new components, then Update
//   4. delayed routines and scheduled calls
//   5. tweens                 (systems' AfterUpdate)
//   6. LateUpdate
//   7. render                 (systems' Render)
//   8. end of frame           (end-of-frame waits, deferred destroys, pending scene load)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <deque>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

class World;

// The components of one type that a world keeps listed (see World::EnabledOfType), read as T*.
template <class T> class TypedView {
public:
    explicit TypedView(const std::vector<Component*>& items) : _items(&items) {}
    class Iterator {
    public:
        explicit Iterator(std::vector<Component*>::const_iterator at) : _at(at) {}
        T* operator*() const { return static_cast<T*>(*_at); }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        std::vector<Component*>::const_iterator _at;
    };
    Iterator begin() const { return Iterator(_items->begin()); }
    Iterator end() const { return Iterator(_items->end()); }
    std::size_t size() const { return _items->size(); }
    bool empty() const { return _items->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*_items)[i]); }

private:
    const std::vector<Component*>* _items;
};

// Where a system's frame callbacks run among the others'. A world calls its systems in
// this order whatever order they were added in (within one phase, in the order added):
// the publisher's tick before input, input before the event system reads the pointer,
// physics before the tweens that move what it reports, the renderer after all of them,
// tools (the bot) last so what they queue is read at the start of the next frame.
enum class SystemPhase { Platform, Input, Events, Physics, Tweens, Audio, Render, Tools };

// An engine service that takes part in the frame (input, physics, tweens, renderer).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual SystemPhase Phase() const { return SystemPhase::Tools; }
    virtual void BeginFrame(World&) {}
    virtual void PhysicsStep(World&, float /*dt*/) {}
    virtual void AfterUpdate(World&, float /*dt*/) {}
    virtual void Render(World&) {}
    virtual void EndFrame(World&) {}
};

// Loads a scene file into the world; returns false (after logging one error) when refused.
using SceneLoader = std::function<bool(World&, const std::string& path)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world in use: the innermost one being stepped, loaded, instantiated into or
    // otherwise run (an ActiveWorld guard); outside all of them, the newest world still
    // alive. `Time::*`, `Random::*` and the managers' accessors resolve to it. With no
    // world at all Current() logs one error line and aborts the process.
    static World& Current();
    // The same, or null when no world exists.
    static World* CurrentOrNull();

    // ---- Objects
    // Creates an active object with only a transform, a root unless a parent is given.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Creates an object of a template: never active in the hierarchy, never run.
    SceneObject* CreateTemplateObject(std::string name);
    // Deep copy of a live object or a template, named with the "(Clone)" suffix;
    // references inside the copy point into the copy. The copy's Awake/OnEnable
    // run inside this call (sorted by execution order, then hierarchy order).
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool world_position_stays = false);
    SceneObject* Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                             Transform* parent = nullptr);
    // Copies a hierarchy without running anything; as_template keeps the copy a template.
    SceneObject* CloneHierarchy(const SceneObject& original, bool as_template);
    // Gives a template object a specialised transform (a user-interface rectangle) before it has children.
    // Returns false (and frees the new transform) when the object already has a parent or children.
    bool ReplaceTransform(SceneObject& object, std::unique_ptr<Transform> transform);
    // Turns a template hierarchy into live roots and runs their activation as one batch.
    void PromoteTemplates(const std::vector<SceneObject*>& roots);

    // Destroys at the end of this frame, or after `delay` scaled seconds.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Destroys now: OnDisable and OnDestroy run in this call; memory is freed at the end of the frame.
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);

    const std::vector<Transform*>& Roots() const { return _roots; }
    // The first active object with this name (or "Parent/Child" path), depth first over the roots.
    SceneObject* Find(std::string_view name_or_path) const;
    // The first component of type T on an active object, depth first over the roots.
    template <class T> T* FindFirstObjectOfType() const;
    // The first active object, depth first over the roots, for which predicate(object) is true.
    template <class F> SceneObject* FindObject(F&& predicate) const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    std::size_t ObjectCount() const { return _objects.size(); }
    // The active and enabled components of type T (OnEnable run, OnDisable not since), in the
    // order they were enabled. The world keeps the list as components are enabled, disabled and
    // destroyed, so code that runs every frame reads it instead of searching the scene; the
    // first call for a type gathers the enabled ones once. Do not keep the view across a call
    // that may enable or disable components.
    template <class T> TypedView<T> EnabledOfType() const;
    // A number that changes whenever a component is enabled or disabled or a transform changes
    // its place in the hierarchy: what was gathered from the scene under an unchanged number holds.
    std::uint64_t StructureVersion() const { return _structureVersion; }

    // ---- Scenes
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    // Loads a scene file as the main scene now (at start-up).
    bool LoadMainScene(const std::string& path);
    // At the end of this frame: destroys every root not marked to survive, then loads the main scene again.
    void ReloadMainScene();
    // At the end of this frame: the same with another scene file as the new main scene.
    void LoadSceneAtEndOfFrame(const std::string& path);
    const std::string& MainScenePath() const { return _mainScenePath; }
    int SceneLoadCount() const { return _sceneLoads; }

    // ---- Frame
    // Runs one frame of `unscaled_dt` real seconds.
    void Step(float unscaled_dt);
    TimeState& Time() { return _time; }
    const TimeState& Time() const { return _time; }
    RoutineScheduler& Routines() { return _routines; }
    // This world's own random stream (`Random::*` draws from it while the world is in use).
    RandomStream& RandomState() { return _random; }

    // Adds a system at its phase's place in the frame (see SystemPhase). A world gets its
    // systems once, where its kind of world is set up (the game, a level played headless,
    // a test world); nothing makes one on first use.
    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;
    // The system of type T, which this world's set-up must have added: without it, one
    // error line naming the system and the set-ups that add it, then the process aborts
    // (a world missing a service is a wiring mistake, not something to play on through).
    template <class T> T& RequireSystem(std::string_view name) const;

    // ---- The instances behind the managers' static accessors (see WorldInstance): one per
    // type in each world, read as empty once destroyed, gone with the world.
    Component* FindInstance(std::type_index type) const;
    void SetInstance(std::type_index type, Component* instance);
    // State that a process-wide object keeps apart for each world, under its address (the
    // listeners of a WorldSignal, the templates loaded by name): made empty on first use,
    // gone with the world.
    template <class T> T& StateFor(const void* owner);

    // ---- Ending the run: the app saves and quits after the frame (status 0, or 1 for a failure).
    void RequestQuit(int status = 0) {
        _quitRequested = true;
        _quitStatus = status;
    }
    bool QuitRequested() const { return _quitRequested; }
    int QuitStatus() const { return _quitStatus; }
    // Forgets the request: where the app cannot end (a web page), it has saved and plays on.
    void CancelQuit() {
        _quitRequested = false;
        _quitStatus = 0;
    }

    // ---- App notifications, to every active and enabled component
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void TearDown();
    void InsertSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    [[noreturn]] static void MissingSystem(std::string_view name);
    SceneObject* NewObject(std::string name, bool is_template);
    SceneObject* PlaceCopy(const SceneObject& original, Transform* parent);
    void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
    void ActivateHierarchy(SceneObject& root);
    void DeactivateHierarchy(SceneObject& root);
    void RunActivationBatch(std::vector<Ref<Component>>& batch);
    struct BatchLease;
    std::vector<Ref<Component>>& NextBatch();
    void CollectActivatable(SceneObject& object, std::vector<Ref<Component>>& out);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyComponentNow(Component& component);
    void AddRoot(Transform& transform, int index = -1);
    void RemoveRoot(Transform& transform);
    void PrepareUpdateList();
    void RunStarts();
    void FixedStep();
    void EndOfFrame();
    void RunPendingSceneLoad();
    template <class F> void ForEachEnabled(F&& f);
    // The typed lists: one per type asked for, in the order first asked; the types a component's
    // own type belongs to are worked out once per C++ type.
    struct TypedList {
        bool (*matches)(const Component&);
        std::vector<Component*> items;
    };
    struct TypeMembership {
        std::size_t known = 0;    // lists checked so far
        std::uint64_t lists = 0;  // bit i: a component of this type belongs in list i
    };
    static std::size_t NextTypedListKind();
    std::vector<Component*>& TypedListFor(std::size_t kind, bool (*matches)(const Component&)) const;
    std::uint64_t ListsOf(const Component& component);
    void ListEnabled(Component& component);
    void UnlistDisabled(Component& component);

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<std::unique_ptr<SceneObject>> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;

    std::vector<Component*> _updateList;  // enabled components, by (order, sequence); null slots are removed lazily
    std::vector<Component*> _updateListMerge;  // where PrepareUpdateList merges; kept so a frame allocates nothing
    bool _updateListDirty = false;
    std::vector<Ref<Component>> _startPending;
    // Bookkeeping that reading a list may start: mutable so const code can read the lists.
    mutable std::vector<TypedList> _typedLists;
    mutable std::vector<int> _typedListOfKind;  // a type's process-wide kind -> its index in _typedLists, or -1
    std::unordered_map<const std::type_info*, TypeMembership> _membership;
    std::uint64_t _structureVersion = 0;

    std::vector<Ref<SceneObject>> _destroyPending;
    std::vector<std::pair<Ref<SceneObject>, double>> _destroyTimed;
    std::vector<Ref<Component>> _componentDestroyPending;
    // The components one activation or deactivation goes through, one list per nested one (an
    // OnEnable may switch another object on): kept, so pooled copies come and go without allocating.
    std::deque<std::vector<Ref<Component>>> _batches;
    std::size_t _batchDepth = 0;

    TimeState _time;
    RandomStream _random;
    double _fixedAccumulator = 0.0;
    RoutineScheduler _routines;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> _systems;
    std::unordered_map<std::type_index, Ref<Component>> _instances;
    std::unordered_map<const void*, std::shared_ptr<void>> _keyedState;
    // Calls f on every system by index: a system added from inside a call joins the list
    // without invalidating the walk; it is called this round when its place is still ahead.
    static constexpr std::size_t kNoWalk = static_cast<std::size_t>(-1);
    std::size_t _systemWalk = kNoWalk;  // the index being called, while a walk runs
    template <class F> void ForEachSystem(F&& f) {
        for (_systemWalk = 0; _systemWalk < _systems.size(); ++_systemWalk) f(*_systems[_systemWalk].second);
        _systemWalk = kNoWalk;
    }

    SceneLoader _sceneLoader;
    std::string _mainScenePath;
    std::string _pendingScene;
    bool _sceneLoadPending = false;
    int _sceneLoads = 0;
    bool _tearingDown = false;
    bool _quitRequested = false;
    int _quitStatus = 0;
};

// Makes a world the one in use for its lifetime. The world's entry points (Step, scene
// loads, Instantiate, activation, destruction) each hold one, so component code always
// runs with its own world in use; guards nest, and end in the reverse order.
class ActiveWorld {
public:
    explicit ActiveWorld(World& world);
    ~ActiveWorld();
    ActiveWorld(const ActiveWorld&) = delete;
    ActiveWorld& operator=(const ActiveWorld&) = delete;

private:
    std::size_t _depth;  // the stack's size before this guard
};

template <class F> SceneObject* World::FindObject(F&& predicate) const {
    std::vector<const Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        SceneObject* object = t->Object();
        if (!object->ActiveInHierarchy()) continue;
        if (predicate(*object)) return object;
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

template <class T> T* World::FindFirstObjectOfType() const {
    SceneObject* found = FindObject([](const SceneObject& o) { return o.GetComponent<T>() != nullptr; });
    return found ? found->GetComponent<T>() : nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> found;
    for (const Transform* root : _roots) root->Object()->GetComponentsInChildren<T>(found, false);
    return found;
}

template <class T> TypedView<T> World::EnabledOfType() const {
    static const std::size_t kind = NextTypedListKind();
    return TypedView<T>(TypedListFor(kind, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
}

template <class T, class... Args> T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    InsertSystem(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T> T* World::GetSystem() const {
    for (const auto& [type, system] : _systems)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
}

template <class T> T& World::StateFor(const void* owner) {
    std::shared_ptr<void>& state = _keyedState[owner];
    if (!state) state = std::make_shared<T>();
    return *static_cast<T*>(state.get());
}

template <class T> T& World::RequireSystem(std::string_view name) const {
    if (T* system = GetSystem<T>()) return *system;
    MissingSystem(name);
}

// Shorthands on the world in use, as game code calls them.
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline void Destroy(SceneObject* object, float delay = 0.0f) { World::Current().Destroy(object, delay); }
inline void DestroyImmediate(SceneObject* object) { World::Current().DestroyImmediate(object); }

}  // namespace engine
