// FreeCoins: the start screen's timed reward. While a reward is ready its button
// shows; a tap banks a random amount into the player record and starts the next
// wait, shown as "Free coins in h:mm:ss" until the button comes back (a bare time
// would not say what it counts down to). Beside it, the banked coins.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text_label.hpp"

namespace Halvane::Scripts::Rewards {

class FreeCoins : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ClaimButton;  // shown while a reward is ready
    engine::Ref<engine::TextLabel> TimeLeftText;   // the wait, while there is one
    engine::Ref<engine::TextLabel> CoinsText;      // the banked coins

    static constexpr const char* kWaitText = "Free coins in ";

    // A first start (or a damaged entry) has no reward time to read: one is stored, so the wait runs from there.
    void OnEnable() override;
    // Texts and the button follow the clock and the record; each changes at most once a second.
    void Update() override;
    // The button: banks the reward when one is ready, then the next wait begins.
    void Claim();

    // "h:mm:ss" of a wait of whole seconds (0 and below: "0:00:00").
    static std::string FormatTimeLeft(long long seconds);

    template <class B> static void Reflect(B& t) {
        t.Field("ClaimButton", &FreeCoins::ClaimButton);
        t.Field("TimeLeftText", &FreeCoins::TimeLeftText);
        t.Field("CoinsText", &FreeCoins::CoinsText);
        t.Operation("Claim", &FreeCoins::Claim);
    }

private:
    // Sets a label's text, with a trace line when it changes (or always, for the first show).
    void Show(engine::TextLabel* label, const std::string& text, bool always);

    bool _shownReady = false;
    bool _shownOnce = false;
};

}  // namespace Halvane::Scripts::Rewards
