// TutorialGuide: the first level's lesson on the play screen. While the player
// plays the tutorial level and has not yet tapped a scissor, its hint (the
// hand) points at the level's scissor from below and its caption blinks; the
// first scissor tapped puts both away for the rest of the level. On every other
// level they stay hidden.
//
// The same hand shows a hint on any level (PointAt): it rests on the scissor named
// until StopPointing, the caption staying away.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"

class Scissor;

class TutorialGuide : public engine::Component {
public:
    int tutorialLevel = 1;                       // the player level that teaches the tap
    engine::Ref<engine::SceneObject> _hint;      // placed on the scissor's point on the screen
    engine::Ref<engine::SceneObject> _caption;   // the blinking line

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    bool Showing() const { return _showing; }

    // The hand on that scissor, until StopPointing.
    void PointAt(Scissor& scissor);
    // The hand away again (unless the first level's lesson still shows it).
    void StopPointing();
    // The scissor the hand points at for a hint; null when it points at none.
    const Scissor* Pointed() const;

    template <class B> static void Reflect(B& t) {
        t.Field("tutorialLevel", &TutorialGuide::tutorialLevel);
        t.Field("_hint", &TutorialGuide::_hint);
        t.Field("_caption", &TutorialGuide::_caption);
        t.Rule([](const TutorialGuide& g) {
            if (!g._hint) return engine::RuleBroken{"_hint", "the tutorial needs its hint"};
            if (!g._caption) return engine::RuleBroken{"_caption", "the tutorial needs its caption"};
            return engine::RuleBroken{};
        });
    }

private:
    void Show(bool shown);
    void PlaceHint();

    bool _showing = false;
    bool _done = false;  // a scissor was tapped on this level
    engine::Ref<Scissor> _pointed;  // the hint's scissor
};
