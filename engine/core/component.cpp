/*
 * Passes a component's requests on to its object's world, which handles enabling, routines and
 * delayed calls. _object must be set before these calls, since they reach the world through it.
 */
#include "engine/core/component.hpp"

#include "engine/core/world.hpp"
#include "engine/core/type_table.hpp"

namespace engine {

Transform& Component::GetTransform() const { return _object->GetTransform(); }
World& Component::GetWorld() const { return _object->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    // On an inactive object only the flag changes, and the world is not told.
    if (!_object->ActiveInHierarchy()) return;
    if (enabled) _object->GetWorld().EnableComponent(*this);
    else _object->GetWorld().DisableComponent(*this);
}

std::string_view Component::TypeName() const {
    // typeid of *this gives the derived class, since Component has virtual methods.
    const ComponentType* type = ComponentRegistry::Shared().Find(typeid(*this));
    return type ? std::string_view(type->name) : std::string_view{};
}

RoutineId Component::StartRoutine(Routine routine) {
    if (_destroyed || !_object->ActiveInHierarchy()) return 0;  // an inactive object runs no routines
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }
void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

void Component::Invoke(std::function<void()> call, float seconds) {
    // Unlike StartRoutine, this also accepts a call while the object is inactive.
    if (_destroyed) return;
    GetWorld().Routines().Schedule(*this, std::move(call), seconds);
}

void Component::CancelInvokes() { GetWorld().Routines().CancelAll(*this); }

}  // namespace engine
