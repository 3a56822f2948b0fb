// ScissorFeedback: the puzzle answering every tap, through the sound manager and
// the haptics service (so the sound and haptics switches hold for it): a scissor
// sent off by a tap ticks with a light impact, a rope cut snips with a medium one
// (the rope's own sparks fly as it opens), and a scissor turned back bumps with a
// heavy one and flashes red for a moment. It sits in the main scene; a level
// played in a world of its own (the solver's) has none, and plays silently.
// Trace line: "flash <scissor>" as a scissor starts to flash.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

class Scissor;

class ScissorFeedback : public engine::Component {
public:
    engine::Color FlashColor{1.0f, 0.12f, 0.08f, 1.0f};  // the flash of a scissor turned back, linear RGB
    float FlashSeconds = 0.4f;                            // from the full flash back to the scissor's own look

    void Awake() override;

    template <class B> static void Reflect(B& t) {
        t.Field("FlashColor", &ScissorFeedback::FlashColor);
        t.Field("FlashSeconds", &ScissorFeedback::FlashSeconds, [](float seconds) {
            return std::string(seconds > 0.0f ? "" : "must be above 0 (seconds)");
        });
    }

private:
    void OnTapped();
    void OnSnipped();
    void OnTurnedBack(Scissor& scissor);
};
