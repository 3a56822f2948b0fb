// TextTutorial: makes a tutorial caption blink by fading its group's opacity
// out and in, each fade blinkTime seconds of the game clock, starting with a
// fade out. Clearing isBlinking holds the opacity where it is. The fades run
// between full opacity and lowestAlpha: a caption that must stay readable at its
// faintest (at least 4.5:1 against what lies under it) never fades out altogether.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/canvas_group.hpp"

namespace Morvo::Visual::UI {

class TextTutorial : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the faded group
    bool isBlinking = false;
    float blinkTime = 0.0f;       // seconds of one fade; must be above 0
    float lowestAlpha = 0.0f;     // the opacity at the bottom of a fade, 0 to 1
    bool fadingIn = false;
    float timer = 0.0f;           // clock time the current fade began
    float tmpDeltaTime = 0.0f;    // progress of the current fade (above 1: done)

    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("canvasGroup", &TextTutorial::canvasGroup);
        t.Field("isBlinking", &TextTutorial::isBlinking);
        t.Field("blinkTime", &TextTutorial::blinkTime);
        t.Field("fadingIn", &TextTutorial::fadingIn);
        t.Field("lowestAlpha", &TextTutorial::lowestAlpha,
                [](float alpha) { return alpha >= 0.0f && alpha <= 1.0f ? "" : "must be 0 to 1"; });
        t.Rule([](const TextTutorial& c) {
            if (c.blinkTime <= 0.0f) return engine::RuleBroken{"blinkTime", "must be above 0"};
            if (!c.canvasGroup) return engine::RuleBroken{"canvasGroup", "a blinking text needs its group"};
            return engine::RuleBroken{};
        });
    }
};

}  // namespace Morvo::Visual::UI
