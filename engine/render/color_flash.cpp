/*
 * Tints the materials under an object and blends them back through a tween. Flash has Gather
 * record the resting colours once, then drives Show from 1 down to 0, while OnDisable cuts the
 * tween short. Every blend starts from the recorded colours, so repeated flashes do not drift.
 */
#include "engine/render/color_flash.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

void ColorFlash::Flash() {
    Gather();
    if (_fade.IsActive()) _fade.Kill(false);
    Show(1.0f);
    // The callback looks the component up through a Ref at each step instead of holding a bare
    // pointer.
    Ref<ColorFlash> self(this);
    _fade = Tweens::Float(1.0f, 0.0f, seconds > 0.0f ? seconds : 0.0f,
                          [self](float strength) {
                              if (ColorFlash* flash = self.Get()) flash->Show(strength);
                          })
                .SetTarget(Object());
}

void ColorFlash::OnDisable() {
    if (_fade.IsActive()) _fade.Kill(false);
    // A killed fade leaves the materials partly tinted, so rest is written here; before any gather
    // there is nothing to restore.
    if (_gathered) Show(0.0f);
}

void ColorFlash::Gather() {
    if (_gathered) return;
    _gathered = true;
    std::vector<MeshRenderer*> renderers;
    Object()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        // Its own copy of each material, so that only this object flashes.
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot)
            if (Material* material = renderer->GetMaterial(slot))
                _lit.push_back({Ref<MeshRenderer>(renderer), slot, material->color, material->emission});
    }
}

void ColorFlash::Show(float strength) {
    _strength = strength;
    const Color light(color.r * glow, color.g * glow, color.b * glow);
    for (const Lit& lit : _lit) {
        MeshRenderer* renderer = lit.renderer.Get();
        Material* material = renderer ? renderer->GetMaterial(lit.slot) : nullptr;
        if (!material) continue;
        material->color = Lerp(lit.restColor, color, strength).WithAlpha(lit.restColor.a);
        material->emission = Lerp(lit.restEmission, light, strength).WithAlpha(lit.restEmission.a);
    }
}

}  // namespace engine
