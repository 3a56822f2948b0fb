#include "engine/ui/canvas_group.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace engine {

namespace {
// Calls f for every enabled group at and above the object, nearest first; stops when f returns false.
template <class F> void ForEachGroup(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (CanvasGroup* group : t->Object()->GetComponents<CanvasGroup>())
            if (group->Enabled() && !f(*group)) return;
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { return interactable = group.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { return blocks = group.blocksRaycasts; });
    return blocks;
}

float CanvasGroup::EffectiveAlpha() const {
    // Groups on the same object multiply too; start from this group's parent and the others here.
    float alpha = std::clamp(this->alpha, 0.0f, 1.0f);
    for (CanvasGroup* other : Object()->GetComponents<CanvasGroup>())
        if (other != this && other->Enabled()) alpha *= std::clamp(other->alpha, 0.0f, 1.0f);
    if (Transform* parent = GetTransform().Parent()) alpha *= AlphaAt(*parent->Object());
    return alpha;
}

}  // namespace engine
