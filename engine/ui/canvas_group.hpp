// CanvasGroup: fades and locks a whole branch of the interface at once. The
// group's alpha multiplies down the hierarchy (a group at 0.5 inside a group
// at 0.5 shows its graphics at 0.25); a group that is not interactable makes
// every control below it ignore the pointer; a group that does not block
// raycasts lets presses through its graphics to whatever lies below, or to
// the game world. A disabled CanvasGroup component has no effect.
#pragma once

#include "engine/core/component.hpp"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;           // opacity of the branch, 0..1
    bool interactable = true;     // controls below take the pointer
    bool blocksRaycasts = true;   // graphics below can be hit at all

    // This group's alpha times the alpha of every enabled group above it.
    float EffectiveAlpha() const;

    // The product of the enabled groups' alphas at and above an object (1 with no group).
    static float AlphaAt(const SceneObject& object);
    // False when an enabled group at or above the object is not interactable.
    static bool InteractableAt(const SceneObject& object);
    // False when an enabled group at or above the object does not block raycasts.
    static bool BlocksRaycastsAt(const SceneObject& object);

    template <class B> static void Reflect(B& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace engine
