/*
 * Both overloads hand the tween a getter and a setter that hold a Ref instead of a plain
 * reference. Once the element is gone the getter answers 0 and the setter does nothing, so a late
 * tick touches no dead object. SetTarget ties the tween to the element's object.
 */
#include "engine/ui/ui_tweens.hpp"

#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

Tween FadeTo(Graphic& graphic, float alpha, float seconds) {
    Ref<Graphic> target(&graphic);
    return Tweens::Fade([target] { return target ? target->color.a : 0.0f; },
                        [target](float a) {
                            if (Graphic* g = target.Get()) g->SetAlpha(a);
                        },
                        alpha, seconds)
        .SetTarget(graphic.Object());
}

Tween FadeTo(CanvasGroup& group, float alpha, float seconds) {
    Ref<CanvasGroup> target(&group);
    return Tweens::Fade([target] { return target ? target->alpha : 0.0f; },
                        [target](float a) {
                            if (CanvasGroup* g = target.Get()) g->alpha = a;
                        },
                        alpha, seconds)
        .SetTarget(group.Object());
}

}  // namespace engine
