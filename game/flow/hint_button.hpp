// HintButton: the play screen's hint, bought with banked coins. A press with at
// least Price coins waits for the board to come to rest, then asks the level
// solver for the next tap of a fewest winning order from the board as it stands
// and has the tutorial's hand point at that scissor; the coins are taken only
// when there is a tap to show. With fewer coins, or on a board no order wins
// from any more, a short message says so instead and nothing is taken. The hand
// goes once the board changes or the scissor it shows is tapped.
//
// The board is told apart the way the solver tells its states apart (BoardKey):
// which ropes are cut and which scissors are gone or standing, in the order the
// level template lists them, so the pieces are gathered as the play screen first
// shows, before any tap. A template's states are searched once a run, on its
// first hint.
//
// Trace lines: "hint Scissor_Red, 25 coins" when a hint is bought, "hint refused:
// <message>" when it is not; the guide adds "hint points at <scissor>" and "hint gone".
//   {"type": "HintButton", "Price": 25, "_priceText": "...", "_message": "...", "_guide": "..."}
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/tutorial_guide.hpp"
#include "game/puzzle/puncher.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"

class HintButton : public engine::Component {
public:
    static constexpr const char* kTooFewCoins = "Not enough coins";
    static constexpr const char* kNoWayOn = "No way on from here: restart";
    static constexpr float kMessageSeconds = 1.8f;

    int Price = 25;                              // coins a hint costs
    engine::Ref<engine::TextLabel> _priceText;   // the price on the button
    engine::Ref<engine::TextLabel> _message;     // the short line when no hint is given
    engine::Ref<TutorialGuide> _guide;           // its hand shows the tap

    void Awake() override;
    void Start() override;
    void Update() override;
    // The button: a hint when the coins allow, else the message.
    void Press();

    template <class B> static void Reflect(B& t) {
        t.Field("Price", &HintButton::Price, [](int v) { return v >= 0 ? "" : "must be 0 or more"; });
        t.Field("_priceText", &HintButton::_priceText);
        t.Field("_message", &HintButton::_message);
        t.Field("_guide", &HintButton::_guide);
        t.Operation("Press", &HintButton::Press);
        t.Rule([](const HintButton& h) {
            return h._guide ? engine::RuleBroken{} : engine::RuleBroken{"_guide", "the hint needs the tutorial's hand"};
        });
    }

private:
    // The level's pieces in the template's order, as the play screen first shows.
    void GatherPieces();
    bool BoardAtRest() const;
    std::string Key() const;
    // The hint for the board now: shows it, or says why not.
    void Answer();
    void Say(const std::string& message);

    std::string _template;  // "Level3"
    std::vector<engine::Ref<Scissor>> _scissors;
    std::vector<engine::Ref<Rope>> _ropes;
    std::vector<engine::Ref<Puncher>> _punchers;
    bool _waiting = false;  // pressed; the answer comes once the board rests
    std::string _shownKey;  // the board the hand's tap was found for
};
