// AutoLooper: slides its object back and forth along its local X axis, from
// where it stands to ToMoveX and back, for as long as it lives.
#pragma once

#include "engine/core/component.hpp"
#include "engine/tween/ease.hpp"

class AutoLooper : public engine::Component {
public:
    float ToMoveX = 200.0f;                    // the far end, local X (world units)
    float Duration = 2.0f;                     // seconds per way
    engine::Ease Ease = engine::kDefaultEase;  // the ease of each way

    // Starts the endless back-and-forth from the current local X.
    void Start() override;

    template <class B> static void Reflect(B& t) {
        t.Field("ToMoveX", &AutoLooper::ToMoveX);
        t.Field("Duration", &AutoLooper::Duration);
        t.Field("Ease", &AutoLooper::Ease);
    }
};
