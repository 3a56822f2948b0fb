#include "game/framework/object_pool.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/framework/die.hpp"

namespace Halvane::Scripts::Pooling {

namespace {

// The object behind a reference, unless it is gone or on its way out.
engine::SceneObject* Live(const engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* object = ref.Get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

std::uint64_t KeyOf(const engine::SceneObject* object) {
    const engine::Handle handle = object->GetHandle();
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

void EraseGone(std::vector<engine::Ref<engine::SceneObject>>& list) {
    std::erase_if(list, [](const auto& ref) { return Live(ref) == nullptr; });
}

}  // namespace

std::string ObjectPool::CheckCopies(int copies) {
    if (copies >= 0 && copies <= engine::kMostObjectsInAFile) return "";
    return "must be from 0 to " + std::to_string(engine::kMostObjectsInAFile) + " (copies)";
}

ObjectPool::ObjectPool(engine::SceneObject* entityToPool, int initialSize) {
    AdoptTemplate(entityToPool);
    AddFreeCopies(initialSize);
}

void ObjectPool::AddFreeCopies(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::SceneObject> copy = NewCopy();
        if (!Live(copy)) return;  // a copy that destroys itself at once can't be pooled
        copy->SetActive(false);
        if (!Live(copy)) continue;
        FreeInstances.push_back(copy);
        MarkFree(copy.Get(), true);
    }
}

void ObjectPool::AdoptTemplate(engine::SceneObject* entity) {
    if (!entity || entity->IsDestroyed()) return;
    // A scene object dies with its scene; a template copy of it lives as long as the world.
    EntityToPool = entity->IsTemplate() ? entity : entity->GetWorld().CloneHierarchy(*entity, true);
}

engine::SceneObject* ObjectPool::NewCopy() {
    engine::SceneObject* original = Live(EntityToPool);
    if (!original) return nullptr;
    ForgetDestroyedNowAndThen();
    // Room for every copy to come back at once: a give-back never grows the free stack.
    ++_copiesMade;
    if (FreeInstances.capacity() < _copiesMade) FreeInstances.reserve(2 * _copiesMade);
    return original->GetWorld().Instantiate(*original);
}

void ObjectPool::DropDestroyed() {
    EraseGone(FreeInstances);
    EraseGone(_instances);
}

engine::SceneObject* ObjectPool::PopFree() {
    while (!FreeInstances.empty()) {
        engine::Ref<engine::SceneObject> top = FreeInstances.back();
        FreeInstances.pop_back();
        if (engine::SceneObject* object = Live(top); object && MarkedFree(object)) return object;
    }
    return nullptr;
}

bool ObjectPool::MarkedFree(const engine::SceneObject* object) const {
    auto found = _known.find(KeyOf(object));
    return found != _known.end() && (found->second & kFree);
}

void ObjectPool::MarkFree(const engine::SceneObject* object, bool free) {
    std::uint8_t& flags = _known[KeyOf(object)];
    flags = free ? (flags | kFree) : (flags & ~kFree);
}

bool ObjectPool::MarkHandedOut(const engine::SceneObject* object) {
    std::uint8_t& flags = _known[KeyOf(object)];
    const bool first = !(flags & kHandedOut);
    flags |= kHandedOut;
    return first;
}

void ObjectPool::ForgetDestroyedNowAndThen() {
    if (_known.size() < 2 * _knownAtLastSweep + 16) return;
    DropDestroyed();
    std::unordered_map<std::uint64_t, std::uint8_t> kept;
    kept.reserve(_known.size());
    for (const auto& list : {&FreeInstances, &_instances})
        for (const auto& ref : *list)
            if (const engine::SceneObject* object = Live(ref)) kept[KeyOf(object)] = _known[KeyOf(object)];
    _known = std::move(kept);
    _knownAtLastSweep = _known.size();
}

engine::SceneObject* ObjectPool::Get() { return Get(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

engine::SceneObject* ObjectPool::Get(glm::vec3 position) {
    return Get(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::SceneObject* ObjectPool::Get(glm::vec3 position, glm::quat rotation) {
    engine::Ref<engine::SceneObject> copy = PopFree();
    if (!copy) {
        copy = NewCopy();
        if (!Live(copy)) return nullptr;  // no template left, or the copy destroyed itself
    }
    // A copy comes back many times; listing it once keeps FreeAll's walk as short as the pool.
    MarkFree(copy.Get(), false);
    if (MarkHandedOut(copy.Get())) _instances.push_back(copy);

    copy->SetActive(true);
    engine::SceneObject* object = Live(copy);  // its OnEnable may have destroyed it
    if (!object) return nullptr;
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    return object;
}

bool ObjectPool::HasFreeInstance() const {
    return std::any_of(FreeInstances.begin(), FreeInstances.end(), [](const auto& ref) { return Live(ref); });
}

void ObjectPool::Free(engine::SceneObject* object) {
    if (!object || !object->Alive() || object->IsDestroyed() || object->IsTemplate()) return;
    if (MarkedFree(object)) return;

    engine::Ref<engine::SceneObject> self(object);
    engine::Transform* parentTransform = object->GetTransform().Parent();
    engine::Ref<engine::SceneObject> parent(parentTransform ? parentTransform->Object() : nullptr);

    // Switched off before it leaves its parent, so a copy under an inactive
    // parent does not wake up for a moment when it becomes a root.
    object->SetActive(false);
    if (!Live(self) || MarkedFree(object)) return;  // its OnDisable destroyed or freed it
    object->GetTransform().SetParent(nullptr, true);
    FreeInstances.push_back(self);
    MarkFree(object, true);

    engine::SceneObject* holder = Live(parent);
    if (!holder || holder->Name().find("Root") == std::string::npos) return;
    if (holder->GetTransform().ChildCount() != 0) return;
    if (Die* die = holder->GetComponent<Die>()) die->Destroy();
}

void ObjectPool::FreeAll() {
    DropDestroyed();
    const std::vector<engine::Ref<engine::SceneObject>> handedOut = _instances;
    for (const auto& ref : handedOut)
        if (engine::SceneObject* object = Live(ref)) Free(object);
}

int ObjectPool::FreeCount() const {
    return static_cast<int>(std::count_if(FreeInstances.begin(), FreeInstances.end(),
                                          [](const auto& ref) { return Live(ref) != nullptr; }));
}

bool ObjectPool::IsFree(const engine::SceneObject* object) const {
    return object && !object->IsDestroyed() && MarkedFree(object);
}

engine::SceneObject* ObjectPool::Template() const { return Live(EntityToPool); }

}  // namespace Halvane::Scripts::Pooling
