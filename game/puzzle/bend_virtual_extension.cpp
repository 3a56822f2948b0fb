/*
 * Builds tweens whose callbacks hold a Ref and test it, because the target can be gone by the time
 * they run. Both Bend overloads go through BendTween and differ only in the ease, while Bounce and
 * CloseBounce both take the scale found at the call as the object's full size.
 */
#include "game/puzzle/bend_virtual_extension.hpp"

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/tween/tweens.hpp"

namespace {
engine::Tween BendTween(engine::CurveDeformer& deformer, float bendTime, float start, float end, float delay) {
    engine::Ref<engine::CurveDeformer> target(&deformer);
    return engine::Tweens::Float(start, end, bendTime,
                                 [target](float value) {
                                     if (engine::CurveDeformer* d = target.Get()) d->SetFactor(value);
                                 })
        .SetDelay(delay)
        .SetTarget(deformer.Object());
}
}  // namespace

void BendVirtualExtension::Bend(engine::CurveDeformer& deformer, float bendTime, float start, float end, float delay,
                                const engine::Curve& ease) {
    // A curve left empty in the level data eases the default way rather than not moving at all.
    if (ease.Keys().empty()) BendTween(deformer, bendTime, start, end, delay);
    else BendTween(deformer, bendTime, start, end, delay).SetEase(ease);
}

void BendVirtualExtension::Bend(engine::CurveDeformer& deformer, float bendTime, float start, float end, float delay,
                                engine::Ease ease) {
    BendTween(deformer, bendTime, start, end, delay).SetEase(ease);
}

void BendVirtualExtension::Bounce(engine::Transform& targetTransform, float bounceTime, bool randomDelay, float delay) {
    const glm::vec3 endScale = targetTransform.LocalScale();
    // Zeroed before activation, so the object never shows at full size first; endScale has to be
    // read before this.
    targetTransform.SetLocalScale(glm::vec3(0.0f));
    targetTransform.Object()->SetActive(true);
    // Without randomDelay the delay argument is ignored and the pop starts at once. With it, a
    // delay of 0.3 draws between 0.075 and 0.3.
    const float d = randomDelay ? delay : 0.0f;
    engine::Tweens::Scale(targetTransform, endScale, bounceTime).SetDelay(engine::Random::Range(0.25f * d, d));
}

void BendVirtualExtension::CloseBounce(engine::Transform& targetTransform, float bounceTime, bool destroy, float delay) {
    const glm::vec3 scale = targetTransform.LocalScale();
    engine::Ref<engine::Transform> target(&targetTransform);
    engine::Tweens::Scale(targetTransform, 0.0f, bounceTime).SetDelay(delay).OnComplete([target, scale, destroy] {
        engine::Transform* t = target.Get();
        if (!t) return;
        // Restored before deactivating, so a later activation or Bounce finds the full size and
        // not zero. Destroying comes last because t is not usable afterwards.
        t->SetLocalScale(scale);
        t->Object()->SetActive(false);
        if (destroy) t->GetWorld().DestroyImmediate(t->Object());
    });
}
