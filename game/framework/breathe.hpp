// Breathe: a gentle, endless pulse of its object's size while it shows, for a
// caption that invites a tap ("Tap to Start"): it grows to Scale of its own size
// over Seconds and back, eased in and out, and is its own size again whenever it
// is hidden.
//   {"type": "Breathe", "Scale": 1.06, "Seconds": 0.8}
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

class Breathe : public engine::Component {
public:
    float Scale = 1.06f;   // of its own size at the top of the breath
    float Seconds = 0.8f;  // scaled seconds up, and the same again down

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("Scale", &Breathe::Scale, [](float scale) { return scale > 0.0f && scale <= 2.0f ? "" : "must be above 0 and at most 2"; });
        t.Field("Seconds", &Breathe::Seconds, [](float seconds) { return seconds > 0.0f ? "" : "must be above 0"; });
    }

private:
    glm::vec3 _ownScale{1.0f};
    engine::Tween _breath;
};
