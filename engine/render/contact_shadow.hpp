// ContactShadow: a soft dark ellipse on the ground under its object, the
// contact shadow that sets a piece on the board. The renderer draws it as a
// flat blended patch just above the ground, after the opaque meshes, so the
// object itself covers the part of it beneath it; it follows the object every
// frame and goes with it (an inactive object, a disabled shadow or a destroyed
// object casts none).
//
// Scene data:
//   {"type": "ContactShadow", "size": [0.9, 1.6], "offset": [0, -0.2],
//    "ground": -0.1, "opacity": 0.45, "fadeHeight": 2, "spread": 0.6}
//
// `size` is the ellipse's full width and depth along the object's own x and z
// axes, and `offset` moves its middle along them (world units at the object's
// scale of 1: the ellipse scales and turns with the object, seen from above).
// It lies `kLift` above the world height `ground`. Risen `h` above the ground
// (the object's world position), it widens by `spread` times h / fadeHeight
// and fades out by that fraction, gone at `fadeHeight`.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class ContactShadow : public Component {
public:
    // How far above the ground the ellipse lies, world units (clear of the ground's depth).
    static constexpr float kLift = 0.012f;

    // The ellipse in world space this frame.
    struct Patch {
        glm::vec3 centre{0.0f};    // on the ground, kLift above it
        glm::vec3 halfWidth{0.0f}; // from the centre to the rim along the object's x (horizontal)
        glm::vec3 halfDepth{0.0f}; // the same along the object's z
        float alpha = 0.0f;        // darkness at the middle, 0..1
    };

    // Where and how dark the shadow is now; alpha 0 when it shows nothing.
    Patch Shape() const;

    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    float ground = 0.0f;
    float opacity = 0.45f;
    float fadeHeight = 2.0f;
    float spread = 0.6f;

    template <class B> static void Reflect(B& t) {
        t.Field("size", &ContactShadow::size);
        t.Field("offset", &ContactShadow::offset);
        t.Field("ground", &ContactShadow::ground);
        t.Field("opacity", &ContactShadow::opacity);
        t.Field("fadeHeight", &ContactShadow::fadeHeight);
        t.Field("spread", &ContactShadow::spread);
    }
};

}  // namespace engine
