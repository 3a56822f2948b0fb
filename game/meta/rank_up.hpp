// RankUp: the rank-up panel of the win screen. It holds the panel's lines, the
// glow behind the title and the celebration effect; the rank table fills the
// title and its description when the player reaches a new rank. Showing the
// panel does nothing by itself; the effect is put out 3 s after it starts.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text_label.hpp"

class RankUp : public engine::Component {
public:
    static constexpr float kParticleSeconds = 3.0f;  // how long the celebration plays

    engine::Ref<engine::SceneObject> _infoText;     // the panel's information line
    engine::Ref<engine::SceneObject> _newTitleText; // the new-title heading
    engine::Ref<engine::SceneObject> _glow;         // behind the title
    engine::Ref<engine::SceneObject> _particle;     // the celebration
    engine::Ref<engine::TextLabel> _title;
    engine::Ref<engine::TextLabel> _titleDescription;

    template <class B> static void Reflect(B& t) {
        t.Field("_infoText", &RankUp::_infoText);
        t.Field("_newTitleText", &RankUp::_newTitleText);
        t.Field("_glow", &RankUp::_glow);
        t.Field("_particle", &RankUp::_particle);
        t.Field("_title", &RankUp::_title);
        t.Field("_titleDescription", &RankUp::_titleDescription);
    }

private:
    friend class RankTable;  // opens the panel and starts the effect's end

    // Waits kParticleSeconds of game time, then puts the celebration out.
    engine::Routine DisableParticle();
};
