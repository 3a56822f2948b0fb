/*
 * Runs scenes of objects: creates, clones and destroys them, calls their components' lifecycle
 * methods, and advances the whole frame by frame. Activation gathers a hierarchy's components as
 * refs, sorts them by execution order, then awakens and enables them. Enabling puts a component in
 * the update list, the typed lists and the queue for Start, and disabling takes it out of the
 * first two. Step drives one frame: clock, fixed steps, updates, routines, late updates,
 * rendering, then EndOfFrame, which carries out queued destruction and scene loads. Callbacks can
 * re-enter nearly any of this, so flags are set before callbacks run, and destroyed memory waits
 * in graveyards until the frame ends.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/type_table.hpp"

namespace engine {

namespace {
// Worlds live and run on the game thread only.
std::vector<World*> g_live;    // every world alive, oldest first
// The same world may appear more than once, since nested calls such as Instantiate,
// RunActivationBatch and EnableComponent each push it again.
std::vector<World*> g_active;  // the worlds being run, innermost last
// Shared by every world and raised before use, so the first transform or component gets 1. A lower
// number means created earlier, which breaks ties between equal execution orders.
std::uint64_t g_sequence = 0;

// Depth-first walk over a hierarchy, parents before children, in child order.
template <class F> void Walk(SceneObject& object, F&& f) {
    // The child list is walked in place, not copied, so f must not add, remove or reorder children
    // of an object whose loop is still under way.
    f(object);
    for (Transform* child : object.GetTransform().Children()) Walk(*child->Object(), f);
}
}  // namespace

// The depth is read before the push. With two worlds on the stack it is 2, the push makes three,
// and the destructor cuts back to two, dropping whatever was left above as well.
ActiveWorld::ActiveWorld(World& world) : _depth(g_active.size()) { g_active.push_back(&world); }
ActiveWorld::~ActiveWorld() {
    // Never grows the stack: a world that ended inside an inner guard has already left it.
    if (g_active.size() > _depth) g_active.resize(_depth);
}

World::World() : _routines(_time) { g_live.push_back(this); }

// Keeps the systems sorted by phase; within one phase they stay in the order they were added.
void World::InsertSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    const SystemPhase phase = system->Phase();
    // Finds the first system of a later phase. With phases 1, 2, 2, 3, a new system of phase 2
    // goes in at index 3, after its equals.
    auto at = std::find_if(_systems.begin(), _systems.end(),
                           [phase](const auto& entry) { return entry.second->Phase() > phase; });
    // Taken before the insertion, which may invalidate the iterator. If a walk is at index 2 and
    // the new system lands at 1, the running system is now at 3, so the walk's index must follow.
    const auto index = static_cast<std::size_t>(at - _systems.begin());
    _systems.emplace(at, type, std::move(system));
    // The system being called moved one place on: the walk goes on from it, not again.
    if (_systemWalk != kNoWalk && index <= _systemWalk) ++_systemWalk;
}

// Does not return: a world set up without a system it is asked for is treated as a programming
// error, not as something callers handle.
void World::MissingSystem(std::string_view name) {
    Log::Error("This world has no " + std::string(name) +
               ": a world gets its systems where it is set up (engine::SetUpGameWorld for the game, "
               "game::SetUpLevelWorld for a level played headless, testing_support::SetUpTestWorld in tests)");
    std::abort();
}

World::~World() {
    {
        ActiveWorld active(*this);  // the components' OnDisable/OnDestroy see their own world
        TearDown();
    }
    // A world ended out of order leaves no trace: no later lookup can reach it.
    std::erase(g_live, this);
    std::erase(g_active, this);
}

// Destroys the roots with their full callbacks first, while the routines and systems still exist,
// and only then frees the rest.
void World::TearDown() {
    _tearingDown = true;
    // A copy, because destroying a root changes the world's root list. A root that another root's
    // callbacks destroyed still has its memory in the graveyard, so its pointer can be followed
    // and DestroyImmediate returns at once.
    std::vector<Transform*> roots = _roots;
    for (Transform* root : roots) DestroyImmediate(root->Object());
    _routines.Clear();
    // The systems go before the graveyards are emptied, so the memory of destroyed objects and
    // components still exists while the systems' destructors run.
    _systems.clear();
    _graveyard.clear();
    _componentGraveyard.clear();
    // What is left was not reached from a root, such as templates that were never promoted. These
    // get no OnDisable or OnDestroy; their handles are released before the memory goes.
    for (auto& object : _objects) {
        for (auto& component : object->_components) component->ReleaseHandle();
        object->ReleaseHandle();
    }
    _objects.clear();
}

// The innermost world being run wins. Outside every guard it falls back to the newest world still
// alive, and gives null when there is none.
World* World::CurrentOrNull() {
    if (!g_active.empty()) return g_active.back();
    return g_live.empty() ? nullptr : g_live.back();
}

World& World::Current() {
    World* world = CurrentOrNull();
    if (!world) {
        Log::Error("No world exists: game code ran outside every world");
        std::abort();
    }
    return *world;
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(std::string name, bool is_template) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), is_template));
    SceneObject* raw = object.get();
    // The object's own index in _objects. It lets DestroyImmediate remove the object without a
    // search, so whatever moves an entry must update it.
    raw->_slot = _objects.size();
    _objects.push_back(std::move(object));
    // The transform is component 0 from the start and stays there. Loops over ordinary components
    // therefore begin at 1, and _isTransform keeps it out of enabling and single removal.
    auto transform = std::make_unique<Transform>();
    transform->_object = raw;
    transform->_isTransform = true;
    transform->_sequence = ++g_sequence;
    raw->_transform = transform.get();
    raw->_components.push_back(std::move(transform));
    return raw;
}

// The object first becomes a root and is then moved under the parent with its local values kept,
// so a child starts at the parent's own position, with no offset.
SceneObject* World::CreateObject(std::string name, Transform* parent) {
    SceneObject* object = NewObject(std::move(name), false);
    AddRoot(object->GetTransform());
    if (parent) object->GetTransform().SetParent(parent, false);
    return object;
}

// A template is not entered among the roots, so walks that start from them don't meet it until
// PromoteTemplates makes it live.
SceneObject* World::CreateTemplateObject(std::string name) { return NewObject(std::move(name), true); }

bool World::ReplaceTransform(SceneObject& object, std::unique_ptr<Transform> transform) {
    Transform& old = *object._transform;
    // Children and a parent hold raw pointers to the old transform, which is freed below, so only
    // a bare template may swap it. On refusal the transform passed in is destroyed with its
    // unique_ptr.
    if (!object._isTemplate || !old._children.empty() || old._parent || object._components.size() > 1) return false;
    transform->_object = &object;
    transform->_isTransform = true;
    transform->_sequence = old._sequence;
    transform->_localPosition = old._localPosition;
    transform->_localRotation = old._localRotation;
    transform->_localScale = old._localScale;
    // The old handle is released while its transform still exists. The assignment to slot 0 then
    // frees it, and `old` must not be used after that.
    old.ReleaseHandle();
    object._transform = transform.get();
    object._components[0] = std::move(transform);
    return true;
}

// On an active object Awake and OnEnable run before this returns; on an inactive one they wait
// until the object is activated. The execution order is read once here and kept, so a later change
// in what ExecutionOrder returns has no effect.
void World::AttachComponent(SceneObject& object, std::unique_ptr<Component> component) {
    Component& added = *component;
    added._object = &object;
    added._sequence = ++g_sequence;
    added._order = added.ExecutionOrder();
    object._components.push_back(std::move(component));
    if (object.ActiveInHierarchy()) {
        std::vector<Ref<Component>> batch{Ref<Component>(&added)};
        RunActivationBatch(batch);
    }
}

// A negative index, or one at or past the end, appends. With three roots, index 1 puts the
// transform second and index 3 puts it last.
void World::AddRoot(Transform& transform, int index) {
    ++_structureVersion;
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(&transform);
    else _roots.insert(_roots.begin() + index, &transform);
}

void World::RemoveRoot(Transform& transform) {
    ++_structureVersion;
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &transform), _roots.end());
}

// Works in two passes: the whole hierarchy is copied while noting which copy stands for which
// original, then references are redirected. One pass would not do, since a component may refer to
// an object copied after it.
SceneObject* World::CloneHierarchy(const SceneObject& original, bool as_template) {
    const ComponentRegistry& registry = ComponentRegistry::Shared();
    std::unordered_map<std::uint64_t, EngineObject*> remap;  // original handle -> copy
    // Packs both halves of a handle into one number: index 3 with generation 2 becomes 3 * 2^32 +
    // 2. Including the generation keeps a stale handle from matching a newer object at the same
    // index.
    auto key = [](Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; };
    std::vector<Component*> copies;

    std::function<SceneObject*(const SceneObject&, Transform*)> copy = [&](const SceneObject& source,
                                                                         Transform* parent) -> SceneObject* {
        SceneObject* object = NewObject(source._name, as_template);
        object->_tag = source._tag;
        object->_layer = source._layer;
        object->_activeSelf = source._activeSelf;
        remap[key(source.GetHandle())] = object;

        const Transform& from = source.GetTransform();
        // typeid looks at the actual type, so a plain Transform is left as NewObject made it and
        // only a registered derived type is cloned.
        if (const ComponentType* type = registry.Find(typeid(from)); type && typeid(from) != typeid(Transform)) {
            // A specialised transform (a user-interface rectangle) is copied whole.
            std::unique_ptr<Component> special = type->Clone(from);
            // The registered type derives from Transform, which makes the downcast valid.
            // Ownership passes to component slot 0 below, which frees the plain transform, so its
            // sequence number is read before that.
            auto* transform = static_cast<Transform*>(special.release());
            transform->_object = object;
            transform->_isTransform = true;
            transform->_sequence = object->_transform->_sequence;
            object->_components[0].reset(transform);
            object->_transform = transform;
            copies.push_back(transform);
        }
        Transform& to = *object->_transform;
        to._localPosition = from._localPosition;
        to._localRotation = from._localRotation;
        to._localScale = from._localScale;
        remap[key(from.GetHandle())] = &to;
        // Linked by hand, as both transforms are new copies. The top copy has no parent yet;
        // PlaceCopy links it later, after its OnJoinedScene has run.
        if (parent) {
            to._parent = parent;
            parent->_children.push_back(&to);
        }
        if (!as_template) to.OnJoinedScene();

        for (std::size_t i = 1; i < source._components.size(); ++i) {
            const Component& component = *source._components[i];
            // A component stays in its object's list while its own OnDestroy runs, so cloning from
            // inside that callback can meet one already marked destroyed.
            if (component._destroyed) continue;
            const ComponentType* type = registry.Find(typeid(component));
            if (!type) {
                Log::Error("Can't copy the unregistered component on " + source._name, &source);
                continue;
            }
            std::unique_ptr<Component> clone = type->Clone(component);
            // The enabled switch is carried over by hand. Nothing here marks the copy as awakened
            // or started, so it goes through its own Awake, OnEnable and Start.
            clone->_enabled = component._enabled;
            clone->_object = object;
            clone->_sequence = ++g_sequence;
            clone->_order = clone->ExecutionOrder();
            remap[key(component.GetHandle())] = clone.get();
            copies.push_back(clone.get());
            object->_components.push_back(std::move(clone));
        }
        for (const Transform* child : source.GetTransform().Children()) copy(*child->Object(), &to);
        return object;
    };
    // Copied with no parent, so the new hierarchy is not attached while the original's children
    // are being walked. Even a copy meant to go under the original itself therefore ends.
    SceneObject* root = copy(original, nullptr);

    // References that pointed inside the original now point inside the copy.
    for (Component* component : copies) {
        // Never null: a component enters `copies` only after its type was found in the registry.
        const ComponentType* type = registry.Find(typeid(*component));
        type->VisitRefs(*component, [&](Handle& handle) {
            auto it = remap.find(key(handle));
            // A handle missing from the map is left alone. A reference from one blade to another
            // ends up in the copy, while one to an object outside the hierarchy still points at
            // that same object.
            if (it != remap.end()) handle = it->second->GetHandle();
        });
    }
    return root;
}

// A named copy placed under `parent` (or as a root), not yet run.
SceneObject* World::PlaceCopy(const SceneObject& original, Transform* parent) {
    SceneObject* copy = CloneHierarchy(original, false);
    copy->_name += "(Clone)";
    Transform& t = copy->GetTransform();
    if (parent) {
        // AddRoot raises the structure version in the other branch; here the link is made by hand,
        // so it is raised by hand.
        ++_structureVersion;
        t._parent = parent;
        parent->_children.push_back(&t);
    } else {
        AddRoot(t);
    }
    // The copy was linked without SetParent. A world matrix worked out during OnJoinedScene did
    // not include the parent, so the pose has to be marked as changed.
    t.MarkDirty();
    return copy;
}

// With world_position_stays, the position and rotation of a live original are kept in world space,
// but not its world scale. A template's copy keeps its local values under the parent whatever the
// flag says.
SceneObject* World::Instantiate(const SceneObject& original, Transform* parent, bool world_position_stays) {
    ActiveWorld active(*this);
    const Transform& source = original.GetTransform();
    const glm::vec3 position = source.Position();
    const glm::quat rotation = source.Rotation();
    SceneObject* copy = PlaceCopy(original, parent);
    if (world_position_stays && !original.IsTemplate()) copy->GetTransform().SetPositionAndRotation(position, rotation);
    // Runs after placing, so Awake and OnEnable see the final pose and parent. Start is only
    // queued. If a callback destroys the copy, the pointer returned below refers to memory kept in
    // the graveyard until the frame ends.
    if (copy->ActiveInHierarchy()) ActivateHierarchy(*copy);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
    ActiveWorld active(*this);
    SceneObject* copy = PlaceCopy(original, parent);
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    if (copy->ActiveInHierarchy()) ActivateHierarchy(*copy);
    return copy;
}

// First turns every hierarchy live and enters it among the roots, and only then runs any Awake, so
// a component can already find objects of the other roots.
void World::PromoteTemplates(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        Walk(*root, [](SceneObject& o) {
            o._isTemplate = false;
            o._transform->OnJoinedScene();
        });
        AddRoot(root->GetTransform());
        root->GetTransform().MarkDirty();
    }
    // One batch for all the roots, so execution order holds across the whole scene and not just
    // within each hierarchy.
    std::vector<Ref<Component>> batch;
    for (SceneObject* root : roots)
        if (root->ActiveInHierarchy()) CollectActivatable(*root, batch);
    RunActivationBatch(batch);
}

// ---------------------------------------------------------------- lifecycle

void World::CollectActivatable(SceneObject& object, std::vector<Ref<Component>>& out) {
    // An inactive object cuts off its whole subtree. Gathering only tells transforms that they are
    // active; Awake runs later, once the batch is complete.
    if (!object.ActiveInHierarchy()) return;
    object._transform->OnActiveInHierarchy(true);
    for (std::size_t i = 1; i < object._components.size(); ++i)
        if (!object._components[i]->_destroyed) out.emplace_back(object._components[i].get());
    for (Transform* child : object.GetTransform().Children()) CollectActivatable(*child->Object(), out);
}

// One of the world's kept component lists, empty, for as long as one activation or deactivation runs.
struct World::BatchLease {
    World& world;
    std::vector<Ref<Component>>& list;
    explicit BatchLease(World& w) : world(w), list(w.NextBatch()) {}
    ~BatchLease() {
        // Clearing keeps the list's capacity, so later activations at this depth can reuse its
        // memory.
        list.clear();
        --world._batchDepth;
    }
    BatchLease(const BatchLease&) = delete;
    BatchLease& operator=(const BatchLease&) = delete;
};

// Hands out one list for each level of nesting. If an Awake activates another object while list 0
// is being walked, the inner activation gets list 1. Leases must end in reverse order, which their
// scopes ensure.
std::vector<Ref<Component>>& World::NextBatch() {
    if (_batchDepth == _batches.size()) _batches.emplace_back();  // a deque: the outer lists stay put
    std::vector<Ref<Component>>& list = _batches[_batchDepth++];
    list.clear();
    return list;
}

void World::ActivateHierarchy(SceneObject& root) {
    BatchLease batch(*this);
    CollectActivatable(root, batch.list);
    RunActivationBatch(batch.list);
}

// Takes the components in execution order and runs Awake and then OnEnable for one before going on
// to the next, so a later component has not been awakened when an earlier one's OnEnable runs.
void World::RunActivationBatch(std::vector<Ref<Component>>& batch) {
    ActiveWorld active(*this);
    // Compares without checking for null, so the sort has to come before the first Awake, which
    // could destroy a later entry. Orders 0, -10, 0 become -10, 0, 0, with the two zeros in the
    // order gathered.
    const auto byOrder = [](const Ref<Component>& a, const Ref<Component>& b) { return a->_order < b->_order; };
    // A stable sort takes a buffer from the heap; most batches (a pooled copy) are in order already.
    if (!std::is_sorted(batch.begin(), batch.end(), byOrder)) std::stable_sort(batch.begin(), batch.end(), byOrder);
    for (const Ref<Component>& ref : batch) {
        Component* component = ref.Get();
        // An earlier component's callback may have destroyed this one or deactivated its object;
        // it is then passed over.
        if (!component || component->_destroyed || !component->_object->ActiveInHierarchy()) continue;
        // Awake does not depend on _enabled: a disabled component on an active object is awakened
        // too. The flag is set first so that a nested activation can't run Awake twice.
        if (!component->_awakened) {
            component->_awakened = true;
            component->Awake();
        }
        component = ref.Get();  // Awake may have destroyed it
        if (component && component->_enabled && !component->_enabledCalled &&
            component->_object->ActiveInHierarchy())
            EnableComponent(*component);
    }
}

// Enables one component, awakening it first if that has not happened yet. OnEnable comes last,
// when the component is already in the lists and a query made from it can find the component.
void World::EnableComponent(Component& component) {
    if (component._enabledCalled || component._isTransform) return;
    ActiveWorld active(*this);
    if (!component._awakened) {
        component._awakened = true;
        component.Awake();
        // Awake may have destroyed or disabled the component, so going on regardless would enter
        // it in lists it should not be in.
        if (!component.Alive() || component._destroyed || !component._enabled) return;
    }
    component._enabledCalled = true;
    // Appending keeps the list sorted only if the newcomer belongs after the last entry. After
    // order 0, sequence 7, a component with order 0, sequence 8 fits; one with order -5, or a
    // re-enabled one with sequence 3, makes the list dirty. So does an emptied last slot.
    if (!_updateList.empty()) {
        const Component* last = _updateList.back();
        if (!last || last->_order > component._order ||
            (last->_order == component._order && last->_sequence > component._sequence))
            _updateListDirty = true;
    }
    component._updateIndex = static_cast<int>(_updateList.size());
    _updateList.push_back(&component);
    // Start runs once in a component's life, so one enabled again after it has started is not
    // queued.
    if (!component._started) _startPending.emplace_back(&component);
    ++_structureVersion;
    if (!_typedLists.empty()) ListEnabled(component);
    component.OnEnable();
}

void World::DisableComponent(Component& component) {
    if (!component._enabledCalled) return;
    ActiveWorld active(*this);
    // Cleared before OnDisable, so a nested call for the same component returns at once.
    component._enabledCalled = false;
    if (component._updateIndex >= 0) {
        // The slot is emptied, not erased: an update loop may be going through the list by index,
        // and erasing would shift entries under it. PrepareUpdateList removes the holes later.
        _updateList[static_cast<std::size_t>(component._updateIndex)] = nullptr;
        component._updateIndex = -1;
        _updateListDirty = true;
    }
    ++_structureVersion;
    if (!_typedLists.empty()) UnlistDisabled(component);
    component.OnDisable();
}

// Expects the hierarchy to read as inactive already. Components are gathered before the first
// OnDisable, because those callbacks may change the tree.
void World::DeactivateHierarchy(SceneObject& root) {
    BatchLease affected(*this);
    Walk(root, [&](SceneObject& o) {
        o._transform->OnActiveInHierarchy(false);
        for (std::size_t i = 1; i < o._components.size(); ++i) affected.list.emplace_back(o._components[i].get());
    });
    for (const Ref<Component>& ref : affected.list) {
        Component* component = ref.Get();
        if (!component) continue;
        // DisableComponent leaves routines alone, so they are stopped here, also for components
        // that are not enabled. A component whose object an earlier OnDisable made active again
        // stays enabled.
        _routines.StopAll(*component);
        if (component->_enabledCalled && !component->_object->ActiveInHierarchy()) DisableComponent(*component);
    }
}

// ---------------------------------------------------------------- typed lists

std::size_t World::NextTypedListKind() {
    // One counter for all worlds, and each call gives a new number, so the caller must keep the
    // number it got for a type. Each world maps these numbers to its own lists.
    static std::size_t next = 0;
    return next++;
}

// Returns the list for a kind, building it on first request from the components enabled now. From
// then on EnableComponent and DisableComponent keep it up to date.
std::vector<Component*>& World::TypedListFor(std::size_t kind, bool (*matches)(const Component&)) const {
    if (kind < _typedListOfKind.size() && _typedListOfKind[kind] >= 0)
        return _typedLists[static_cast<std::size_t>(_typedListOfKind[kind])].items;
    // ListsOf keeps a type's memberships as the bits of one 64-bit number, so a 65th list would
    // have no bit.
    if (_typedLists.size() >= 64) {
        Log::Error("A world keeps at most 64 typed lists of components");
        std::abort();
    }
    // -1 stands for no list yet. Asking for kind 5 when two entries exist grows the table to six.
    if (kind >= _typedListOfKind.size()) _typedListOfKind.resize(kind + 1, -1);
    _typedListOfKind[kind] = static_cast<int>(_typedLists.size());
    TypedList& list = _typedLists.emplace_back(TypedList{matches, {}});
    for (Component* component : _updateList)
        if (component && component->_enabledCalled && matches(*component)) list.items.push_back(component);
    return list.items;
}

// Remembers for each exact component type which lists take it, and tests only lists added since
// the last call. With two of three lists known, only the third is tested, and a match sets bit 2.
// This needs `matches` to depend on the type alone, not on the component's state.
std::uint64_t World::ListsOf(const Component& component) {
    TypeMembership& membership = _membership[&typeid(component)];
    for (; membership.known < _typedLists.size(); ++membership.known)
        if (_typedLists[membership.known].matches(component)) membership.lists |= std::uint64_t{1} << membership.known;
    return membership.lists;
}

void World::ListEnabled(Component& component) {
    const std::uint64_t lists = ListsOf(component);
    for (std::size_t i = 0; i < _typedLists.size(); ++i)
        if (lists & (std::uint64_t{1} << i)) _typedLists[i].items.push_back(&component);
}

void World::UnlistDisabled(Component& component) {
    const std::uint64_t lists = ListsOf(component);
    for (std::size_t i = 0; i < _typedLists.size(); ++i) {
        if (!(lists & (std::uint64_t{1} << i))) continue;
        std::vector<Component*>& items = _typedLists[i].items;
        // Searched from the back: what goes first in a teardown is usually what came last.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (*it == &component) {
                // A reverse iterator's base lies one place after the item it refers to. For the
                // item at index 2, it.base() is at 3 and std::next(it).base() is at 2, the one to
                // erase.
                items.erase(std::next(it).base());
                break;
            }
    }
}

// ---------------------------------------------------------------- destruction

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->_destroyed || object->_isTemplate) return;
    // The delay counts in scaled time: asked at 10 seconds with a delay of 2, the object goes once
    // game time reaches 12, and a time scale of 0 holds it back. Without a positive delay it goes
    // at the end of the frame.
    if (delay > 0.0f) _destroyTimed.emplace_back(Ref<SceneObject>(object), _time.time + delay);
    else _destroyPending.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component && !component->_destroyed) _componentDestroyPending.emplace_back(component);
}

// Works in stages over the whole hierarchy: OnDisable, marking as destroyed, OnDestroy, detaching,
// OnLeftScene, and last the release of handles. The order lets callbacks run while objects are
// still linked and their handles still resolve.
void World::DestroyImmediate(SceneObject* object) {
    if (!object || object->_destroyed) return;
    ActiveWorld active(*this);
    std::vector<SceneObject*> hierarchy;
    Walk(*object, [&](SceneObject& o) { hierarchy.push_back(&o); });

    // OnDisable first for everything that was running, while the objects still read as active.
    if (object->ActiveInHierarchy()) {
        std::vector<Ref<Component>> running;
        for (SceneObject* o : hierarchy)
            for (std::size_t i = 1; i < o->_components.size(); ++i)
                if (o->_components[i]->_enabledCalled) running.emplace_back(o->_components[i].get());
        for (const Ref<Component>& ref : running)
            if (Component* c = ref.Get()) DisableComponent(*c);
    }
    if (object->_destroyed) return;  // an OnDisable destroyed it already
    // All are marked before the first OnDestroy, so a callback that tries to destroy another
    // object of this hierarchy returns at once.
    for (SceneObject* o : hierarchy) o->_destroyed = true;

    for (SceneObject* o : hierarchy) {
        for (std::size_t i = 1; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._destroyed) continue;
            c._destroyed = true;
            _routines.StopAll(c);
            _routines.CancelAll(c);
            // Catches a component that is enabled even now, for example one that another
            // component's OnDisable switched on again.
            if (c._enabledCalled) DisableComponent(c);
            // A component that was never awakened gets no OnDestroy, so the two callbacks stay
            // paired.
            if (c._awakened) c.OnDestroy();
        }
    }

    // Only the top is cut loose; the objects below stay linked to one another. This waits until
    // the OnDestroy calls are over, so they still see the parent.
    object->GetTransform().DetachFromParent();
    for (SceneObject* o : hierarchy)
        if (!o->_isTemplate) o->_transform->OnLeftScene();
    for (SceneObject* o : hierarchy) {
        for (auto& c : o->_components) {
            c->_destroyed = true;
            c->ReleaseHandle();
        }
        o->ReleaseHandle();
        // Swap-remove from the object list; the memory lives in the graveyard until the frame ends.
        std::size_t slot = o->_slot;
        // With five objects and slot 1 leaving, the object from slot 4 moves into 1 and its _slot
        // becomes 1. Keeping the removed object's memory matters when one of its own methods asked
        // for the destruction and is still running.
        std::unique_ptr<SceneObject> owned = std::move(_objects[slot]);
        // When the object is the last entry, the move above has already emptied it, and following
        // the pointer there would be a null dereference.
        if (slot != _objects.size() - 1) {
            _objects[slot] = std::move(_objects.back());
            _objects[slot]->_slot = slot;
        }
        _objects.pop_back();
        _graveyard.push_back(std::move(owned));
    }
}

void World::DestroyImmediate(Component* component) {
    if (component) DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    ActiveWorld active(*this);
    // A transform goes only together with its object, because the rest of the code relies on
    // component 0 being there.
    if (component._isTransform) {
        Log::Error("Can't remove the transform of " + component._object->Name(), component._object);
        return;
    }
    if (component._enabledCalled) DisableComponent(component);
    // OnDisable may itself have destroyed this component; going on would run OnDestroy twice.
    if (component._destroyed) return;
    component._destroyed = true;
    _routines.StopAll(component);
    _routines.CancelAll(component);
    if (component._awakened) component.OnDestroy();
    component.ReleaseHandle();
    auto& list = component._object->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            // The component may be destroying itself from one of its own methods, so its memory is
            // kept until the end of the frame.
            _componentGraveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

// ---------------------------------------------------------------- queries

SceneObject* World::Find(std::string_view name_or_path) const {
    // For "Mill/Blades/Left" the first name picks the root and the rest is looked up below it.
    // Roots may share a name: when one lacks the path or the object found is inactive, the next is
    // tried.
    std::size_t slash = name_or_path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view root_name = name_or_path.substr(0, slash);
        for (Transform* root : _roots)
            if (root->Object()->Name() == root_name)
                if (Transform* found = root->Find(name_or_path.substr(slash + 1)))
                    if (found->Object()->ActiveInHierarchy()) return found->Object();
        return nullptr;
    }
    return FindObject([&](const SceneObject& o) { return o.Name() == name_or_path; });
}

// ---------------------------------------------------------------- instances

Component* World::FindInstance(std::type_index type) const {
    // An entry may outlast its component; the ref then gives null, just as for a type with no
    // entry.
    auto found = _instances.find(type);
    return found == _instances.end() ? nullptr : found->second.Get();
}

void World::SetInstance(std::type_index type, Component* instance) {
    if (instance) _instances[type] = instance;
    else _instances.erase(type);
}

// ---------------------------------------------------------------- scenes

bool World::LoadMainScene(const std::string& path) {
    ActiveWorld active(*this);
    // Remembered before the load is tried, so ReloadMainScene repeats the last path asked for even
    // if that load failed.
    _mainScenePath = path;
    if (!_sceneLoader) {
        Log::Error("No scene loader is set; can't load " + path);
        return false;
    }
    bool ok = _sceneLoader(*this, path);
    if (ok) {
        ++_sceneLoads;
        Log::Trace("scene loaded " + std::filesystem::path(path).filename().string());
    }
    return ok;
}

// Only notes the request; the scene is replaced at the end of a frame. The path is taken now, and
// a later request in the same frame overrides it.
void World::ReloadMainScene() {
    _sceneLoadPending = true;
    _pendingScene = _mainScenePath;
}

void World::LoadSceneAtEndOfFrame(const std::string& path) {
    _sceneLoadPending = true;
    _pendingScene = path;
}

void World::RunPendingSceneLoad() {
    // Cleared first, so a load requested by a callback during this one stays pending for the next
    // end of frame.
    _sceneLoadPending = false;
    std::vector<Transform*> roots = _roots;
    for (Transform* root : roots) {
        SceneObject* object = root->Object();
        // Only roots are asked whether they survive; a child marked to survive goes with its root.
        if (!object->_destroyed && !object->_survivesReload) DestroyImmediate(object);
    }
    LoadMainScene(_pendingScene);
}

// ---------------------------------------------------------------- frame

void World::PrepareUpdateList() {
    if (!_updateListDirty) return;
    // The holes go first, since the comparison below follows both pointers without a check.
    std::erase(_updateList, nullptr);
    // Execution order, then creation order: no two components tie, so any sort gives the one
    // order. The list holds it already but for the components enabled since it was last put in
    // order, at its end; they are sorted and merged in through a list kept for it, since a
    // stable sort would take a buffer of its own every time (pooled objects coming and going
    // make the list untidy most frames).
    auto before = [](const Component* a, const Component* b) {
        return a->_order != b->_order ? a->_order < b->_order : a->_sequence < b->_sequence;
    };
    // With sequences 1, 4, 6, 3, 5 at equal order, the sorted part is 1, 4, 6 and the tail 3, 5;
    // merging gives 1, 3, 4, 5, 6.
    const auto tail = std::is_sorted_until(_updateList.begin(), _updateList.end(), before);
    if (tail != _updateList.end()) {
        std::sort(tail, _updateList.end(), before);
        _updateListMerge.resize(_updateList.size());
        std::merge(_updateList.begin(), tail, tail, _updateList.end(), _updateListMerge.begin(), before);
        _updateList.swap(_updateListMerge);
    }
    // Entries have moved, and DisableComponent empties the slot named by _updateIndex, so a stale
    // index would knock out another component.
    for (std::size_t i = 0; i < _updateList.size(); ++i) _updateList[i]->_updateIndex = static_cast<int>(i);
    _updateListDirty = false;
}

void World::RunStarts() {
    // A Start may enable further components, which queue their own. The loop goes on until none
    // are left, so those start in the same pass.
    while (!_startPending.empty()) {
        std::vector<Ref<Component>> pending;
        pending.swap(_startPending);
        std::stable_sort(pending.begin(), pending.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const Component* x = a.Get();
            const Component* y = b.Get();
            // Puts dead refs last and treats two of them as equal, which keeps the ordering
            // consistent as the sort requires.
            if (!x || !y) return x && !y;
            return x->_order < y->_order;
        });
        for (const Ref<Component>& ref : pending) {
            Component* component = ref.Get();
            // One disabled before its Start is dropped here; since it has not started,
            // EnableComponent queues it again. The _started check also covers a component queued
            // twice.
            if (!component || component->_started || !component->_enabledCalled) continue;
            component->_started = true;
            component->Start();
        }
    }
}

void World::FixedStep() {
    _time.inFixedStep = true;
    // Starts come before the list is put in order, because a Start can enable or disable
    // components and leave it dirty.
    RunStarts();
    PrepareUpdateList();
    // The length is fixed beforehand: components enabled during the loop are appended past n and
    // wait for a later pass, and those disabled leave a null that is skipped.
    for (std::size_t i = 0, n = _updateList.size(); i < n; ++i)
        if (Component* c = _updateList[i]; c && c->_started) c->FixedUpdate();
    ForEachSystem([&](WorldSystem& system) { system.PhysicsStep(*this, _time.fixedDeltaTime); });
    // Advanced after the physics, so FixedUpdate and the systems see the time at which the step
    // began.
    _time.fixedTime += _time.fixedDeltaTime;
    _time.inFixedStep = false;
}

void World::Step(float unscaled_dt) {
    ActiveWorld active(*this);
    if (unscaled_dt < 0.0f) unscaled_dt = 0.0f;
    _time.unscaledDeltaTime = unscaled_dt;
    _time.unscaledTime += unscaled_dt;
    // The cap applies to real seconds, before the time scale. A hitch of 0.5 s at scale 2 gives
    // 1/3 * 2, about 0.67 scaled seconds, while unscaledTime still grows by the full 0.5.
    const float scaled = std::min(unscaled_dt, _time.maximumDeltaTime) * _time.timeScale;
    _time.deltaTime = scaled;
    _time.time += scaled;
    // Moves a fifth of the way towards the new value: from 0.016, a frame of 0.026 gives 0.018.
    // The first frame has no history and is taken as it is.
    _time.smoothDeltaTime = _time.frameCount == 0 ? scaled : _time.smoothDeltaTime + (scaled - _time.smoothDeltaTime) * 0.2f;

    ForEachSystem([&](WorldSystem& system) { system.BeginFrame(*this); });

    // A fixed step of zero or less switches fixed updates off; without this check the loop below
    // would never end.
    if (_time.fixedDeltaTime > 0.0f) {
        _fixedAccumulator += scaled;
        // Time left over carries on to later frames: 0.05 s with a step of 0.02 runs two steps and
        // keeps 0.01. The small tolerance stops rounding from putting off a step that is due.
        while (_fixedAccumulator + 1e-7 >= _time.fixedDeltaTime) {
            _fixedAccumulator -= _time.fixedDeltaTime;
            FixedStep();
        }
    }

    RunStarts();
    PrepareUpdateList();
    for (std::size_t i = 0, n = _updateList.size(); i < n; ++i)
        if (Component* c = _updateList[i]; c && c->_started) c->Update();

    _routines.RunFrame();
    ForEachSystem([&](WorldSystem& system) { system.AfterUpdate(*this, scaled); });

    // Components enabled during Update or by a routine join the list here, but no starts run at
    // this point, so the _started check keeps them out of LateUpdate until a later frame.
    PrepareUpdateList();
    for (std::size_t i = 0, n = _updateList.size(); i < n; ++i)
        if (Component* c = _updateList[i]; c && c->_started) c->LateUpdate();

    ForEachSystem([&](WorldSystem& system) { system.Render(*this); });
    // Comes after rendering, so objects queued by Destroy during the frame still exist while it is
    // drawn.
    EndOfFrame();
    ++_time.frameCount;
}

void World::EndOfFrame() {
    // Runs before the queues are emptied, so what these routines destroy without a delay goes in
    // this same frame.
    _routines.RunEndOfFrame();

    // Moves expired timers to the ordinary queue and drops those whose object is already gone. The
    // tolerance keeps rounding from costing an extra frame.
    for (auto it = _destroyTimed.begin(); it != _destroyTimed.end();) {
        if (!it->first) {
            it = _destroyTimed.erase(it);
        } else if (_time.time + 1e-6 >= it->second) {
            _destroyPending.push_back(it->first);
            it = _destroyTimed.erase(it);
        } else {
            ++it;
        }
    }
    // An OnDestroy may queue more objects, so this repeats until the queue stays empty. Swapping
    // the queue out first lets callbacks append while the batch is walked; a dead ref gives null,
    // which DestroyImmediate ignores.
    while (!_destroyPending.empty()) {
        std::vector<Ref<SceneObject>> pending;
        pending.swap(_destroyPending);
        for (const Ref<SceneObject>& ref : pending) DestroyImmediate(ref.Get());
    }
    // Objects come first, so components that went with them are dead refs here. An object queued
    // by an OnDestroy in this loop waits until the next end of frame.
    while (!_componentDestroyPending.empty()) {
        std::vector<Ref<Component>> pending;
        pending.swap(_componentDestroyPending);
        for (const Ref<Component>& ref : pending)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
    }
    ForEachSystem([&](WorldSystem& system) { system.EndFrame(*this); });
    // Has to come before the graveyards are emptied: replacing the scene destroys the old roots,
    // and their memory is needed until that is done.
    if (_sceneLoadPending) RunPendingSceneLoad();
    _graveyard.clear();
    _componentGraveyard.clear();
}

// Works on a copy made of refs, since f may enable, disable or destroy components. Those gone or
// disabled by the time their turn comes are skipped, and those enabled meanwhile are not visited.
template <class F> void World::ForEachEnabled(F&& f) {
    ActiveWorld active(*this);
    std::vector<Ref<Component>> enabled;
    for (Component* c : _updateList)
        if (c) enabled.emplace_back(c);
    for (const Ref<Component>& ref : enabled)
        if (Component* c = ref.Get(); c && c->_enabledCalled) f(*c);
}

void World::SendApplicationPause(bool paused) {
    ForEachEnabled([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
