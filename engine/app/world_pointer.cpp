/*
 * Links presses and releases from the event system to components on collider objects. A press is
 * turned into a ray, the object hit is remembered, and the release goes to that remembered object
 * without a second ray, wherever the pointer is by then. ScreenPointOf works the other way, from
 * an object to a point on the screen.
 */
#include "engine/app/world_pointer.hpp"

#include <memory>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
void Deliver(SceneObject& object, bool down) {
    // The components are listed as Refs before any handler runs, since a handler may add or remove
    // components; the null check below skips those that have gone.
    std::vector<Ref<Component>> targets;
    for (const auto& component : object.Components()) targets.emplace_back(component.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (down) c->OnPointerDown();
        else c->OnPointerUp();
    }
}
}  // namespace

std::optional<glm::vec2> WorldPointer::ScreenPointOf(World& world, SceneObject& object) {
    if (Transform& t = object.GetTransform(); t.IsRectangle())
        return static_cast<RectTransform&>(t).ScreenRect().Center();
    Camera* camera = Camera::Main(world);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position());
    // A point at or behind the camera's plane has no usable projection.
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

SceneObject* WorldPointer::ObjectAt(World& world, glm::vec2 screenPoint) {
    Camera* camera = Camera::Main(world);
    PhysicsWorld* physics = PhysicsWorld::Of(world);
    if (!camera || !physics) return nullptr;
    Ray ray = camera->ScreenPointToRay(screenPoint);
    auto hit = physics->RayCast(ray.origin, ray.direction, kReach);
    return hit ? hit->collider->Object() : nullptr;
}

void WorldPointer::Install(World& world) {
    // Both handlers share this one slot, which has to outlive Install. Being a Ref, it reads as
    // null if the object goes away before the release.
    auto pressed = std::make_shared<Ref<SceneObject>>();
    World* w = &world;
    EventSystem& events = EventSystem::Of(world);
    events.SetWorldPressHandler([w, pressed](glm::vec2 point) {
        SceneObject* object = ObjectAt(*w, point);
        *pressed = object;
        if (object) Deliver(*object, true);
    });
    events.SetWorldReleaseHandler([pressed](glm::vec2) {
        SceneObject* object = pressed->Get();
        // Cleared before delivery, so another release without a new press reaches nothing.
        pressed->Reset();
        if (object) Deliver(*object, false);
    });
}

}  // namespace engine
