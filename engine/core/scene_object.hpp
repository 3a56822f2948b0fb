// SceneObject: a named object of a scene with a tag, a layer, an active flag,
// a transform and components. Objects are owned by their world; game code keeps
// them through Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class World;

class SceneObject : public EngineObject {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Layer 0..31 (names in assets/layers.json).
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active; a template's objects never are.
    bool ActiveInHierarchy() const;
    // Activating runs Awake/OnEnable of the components that become active,
    // deactivating runs OnDisable and stops their routines.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return *_world; }
    // True for the objects of a loaded template (the original copied by Instantiate).
    bool IsTemplate() const { return _isTemplate; }
    // True once destroyed (its memory may live until the end of the frame).
    bool IsDestroyed() const { return _destroyed; }

    // Marks this object's whole hierarchy to survive reloads of the main scene.
    void MarkSurvivesReload() { _survivesReload = true; }
    bool SurvivesReload() const { return _survivesReload; }

    // Adds a component; on an active object its Awake and OnEnable run at once.
    template <class T> T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    SceneObject(World& world, std::string name, bool is_template);

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _survivesReload = false;
    bool _isTemplate = false;
    bool _destroyed = false;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    Transform* _transform = nullptr;
    std::size_t _slot = 0;  // index in the world's object list
};

template <class T> T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& component : _components)
        if (!component->_destroyed)
            if (T* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components)
        if (!component->_destroyed)
            if (T* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
}

template <class T> T* SceneObject::GetComponentInChildren(bool include_inactive) const {
    if (!include_inactive && !ActiveInHierarchy() && !_isTemplate) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->Children())
        if (T* found = child->Object()->GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
}

template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !ActiveInHierarchy() && !_isTemplate) return;
    for (T* own : GetComponents<T>()) out.push_back(own);
    for (Transform* child : _transform->Children())
        child->Object()->GetComponentsInChildren<T>(out, include_inactive);
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (T* found = t->Object()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool include_inactive) const {
    return _object->GetComponentInChildren<T>(include_inactive);
}
template <class T> T* Component::GetComponentInParent() const { return _object->GetComponentInParent<T>(); }

}  // namespace engine
