#include "game/framework/object_pool.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "game/framework/die.hpp"

namespace Halvane::Scripts::Pooling {

namespace {

// The object behind a reference, unless it is gone or on its way out.
engine::SceneObject* Live(const engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* object = ref.Get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

bool Holds(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& ref) { return Live(ref) == object; });
}

void EraseGone(std::vector<engine::Ref<engine::SceneObject>>& list) {
    std::erase_if(list, [](const auto& ref) { return Live(ref) == nullptr; });
}

}  // namespace

ObjectPool::ObjectPool(engine::SceneObject* entityToPool, int initialSize) {
    AdoptTemplate(entityToPool);
    AddFreeCopies(initialSize);
}

void ObjectPool::AddFreeCopies(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::SceneObject> copy = NewCopy();
        if (!Live(copy)) return;  // a copy that destroys itself at once can't be pooled
        copy->SetActive(false);
        if (Live(copy)) FreeInstances.push_back(copy);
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
    return original->GetWorld().Instantiate(*original);
}

void ObjectPool::DropDestroyed() {
    EraseGone(FreeInstances);
    EraseGone(_instances);
}

engine::SceneObject* ObjectPool::Get() { return Get(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

engine::SceneObject* ObjectPool::Get(glm::vec3 position) {
    return Get(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::SceneObject* ObjectPool::Get(glm::vec3 position, glm::quat rotation) {
    DropDestroyed();
    engine::Ref<engine::SceneObject> copy;
    if (!FreeInstances.empty()) {
        copy = FreeInstances.back();
        FreeInstances.pop_back();
    } else {
        copy = NewCopy();
        if (!Live(copy)) return nullptr;  // no template left, or the copy destroyed itself
    }
    // A copy comes back many times; listing it once keeps FreeAll's walk as short as the pool.
    if (!Holds(_instances, copy.Get())) _instances.push_back(copy);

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
    DropDestroyed();
    if (Holds(FreeInstances, object)) return;

    engine::Ref<engine::SceneObject> self(object);
    engine::Transform* parentTransform = object->GetTransform().Parent();
    engine::Ref<engine::SceneObject> parent(parentTransform ? parentTransform->Object() : nullptr);

    // Switched off before it leaves its parent, so a copy under an inactive
    // parent does not wake up for a moment when it becomes a root.
    object->SetActive(false);
    if (!Live(self) || Holds(FreeInstances, object)) return;  // its OnDisable destroyed or freed it
    object->GetTransform().SetParent(nullptr, true);
    FreeInstances.push_back(self);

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

bool ObjectPool::IsFree(const engine::SceneObject* object) const { return object && Holds(FreeInstances, object); }

engine::SceneObject* ObjectPool::Template() const { return Live(EntityToPool); }

}  // namespace Halvane::Scripts::Pooling
