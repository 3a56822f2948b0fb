/*
 * Works the opacity out from the time since the fade began, not from frame steps.
 */
#include "game/framework/text_tutorial.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace Morvo::Visual::UI {

void TextTutorial::Update() {
    if (!isBlinking) return;
    const auto now = static_cast<float>(engine::Time::time());
    tmpDeltaTime = (now - timer) / blinkTime;
    const float t = std::clamp(tmpDeltaTime, 0.0f, 1.0f);
    const float shown = fadingIn ? t : 1.0f - t;
    if (canvasGroup) canvasGroup->alpha = lowestAlpha + (1.0f - lowestAlpha) * shown;
    // Checked after the opacity is written, so a late frame still shows the fade's clamped end.
    if (tmpDeltaTime > 1.0f) {
        fadingIn = !fadingIn;
        timer = now;
    }
}

}  // namespace Morvo::Visual::UI
