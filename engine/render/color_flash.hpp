// ColorFlash: a brief glow over an object and everything under it, the way a
// piece says "not like that". Flash turns every mesh renderer's own material to
// `color` at once, giving off `glow` of it as light besides, and fades it back to
// the material's own colour and emission over `seconds` of scaled game time (the
// default out-quad ease). A flash started while one runs starts again from the
// full colour; what it fades back to is the look the materials had before the
// first flash. A deactivated object, or a disabled flash, is back at rest at once;
// a destroyed one takes its fade along.
//
// Scene data (or added by code on the object that is to flash):
//   {"type": "ColorFlash", "color": "#ff3020", "seconds": 0.4, "glow": 0.5}
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class MeshRenderer;

class ColorFlash : public Component {
public:
    Color color{1.0f, 0.12f, 0.08f, 1.0f};  // the colour at the flash, linear RGB (alpha unused)
    float seconds = 0.4f;                     // scaled seconds from the flash back to rest
    float glow = 0.5f;                        // how much of `color` is given off as light at the flash, 0..1

    // Flashes in `color` now and fades back over `seconds`.
    void Flash();
    // How much of the flash shows now: 1 at the flash, 0 at rest.
    float Strength() const { return _strength; }

    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("color", &ColorFlash::color);
        t.Field("seconds", &ColorFlash::seconds);
        t.Field("glow", &ColorFlash::glow);
        t.Operation("Flash", &ColorFlash::Flash);
    }

private:
    // One material slot of one renderer, with the colour and emission it rests at.
    struct Lit {
        Ref<MeshRenderer> renderer;
        int slot = 0;
        Color restColor;
        Color restEmission;
    };
    // The renderers of the object and its children, each slot with its own material (once).
    void Gather();
    void Show(float strength);

    std::vector<Lit> _lit;
    bool _gathered = false;
    Tween _fade;
    float _strength = 0.0f;
};

}  // namespace engine
