/*
 * Keeps an object's own layer and active flag, and leaves to its world the work that follows from
 * a change: switching a hierarchy on or off and attaching components.
 */
#include "engine/core/scene_object.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, bool is_template)
    : _world(&world), _name(std::move(name)), _isTemplate(is_template) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    // A layer out of range is logged and the old one stays.
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is out of 0..31 on " + _name, this);
        return;
    }
    _layer = layer;
}

bool SceneObject::ActiveInHierarchy() const {
    if (_isTemplate || _destroyed) return false;
    for (const Transform* t = _transform; t; t = t->Parent())
        if (!t->Object()->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    // Compares the effective state before and after the flag changes, so the world hears only of
    // real changes. Under an inactive parent, SetActive(true) just stores the flag.
    const bool was_active = ActiveInHierarchy();
    _activeSelf = active;
    const bool now_active = ActiveInHierarchy();
    if (was_active && !now_active) _world->DeactivateHierarchy(*this);
    if (!was_active && now_active) _world->ActivateHierarchy(*this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves component empty.
    Component* added = component.get();
    _world->AttachComponent(*this, std::move(component));
    return added;
}

}  // namespace engine
