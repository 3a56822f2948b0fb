// StageList: one cell of the stage-select screen: the stage's name and
// picture, and either its select button, the lock with the level that opens
// it, or the mark of the stage being played. The cell works out its look when
// it is created (so after each load of its scene) from the level manager's
// level table, its current stage and the player's level; Unlock plays the
// cell's unlock once the player has reached the stage.
//
// A stage opens at its MinLevel itself: "Unlock on Level 5" is open while level 5
// is played, as a wardrobe item's lock means it too. A locked cell's name line gets a second
// line in the label's colour and size tags: "\n<#6b83a2><size=70%>Unlock on Level 5".
//
// Scene data:
//   {"type": "StageList", "_stageData": "Stages/Meadow", "_text": "Canvas/Stages/Meadow/Name",
//    "_image": "Canvas/Stages/Meadow/Picture", "_lockedIcon": "Canvas/Stages/Meadow/Lock",
//    "_selectedIcon": "Canvas/Stages/Meadow/Selected", "_selectButton": "Canvas/Stages/Meadow/Select",
//    "_particle": "Canvas/Stages/Meadow/Sparkle"}
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/stage_entry.hpp"
#include "game/stages/stage_data.hpp"

class StageList : public StageEntry {
public:
    static constexpr const char* kUnlockLine = "\n<#6b83a2><size=70%>Unlock on Level ";

    engine::Ref<StageData> _stageData;            // the stage of this cell
    engine::Ref<engine::TextLabel> _text;         // name line (and lock line)
    engine::Ref<engine::Image> _image;            // stage picture
    engine::Ref<engine::SceneObject> _lockedIcon;
    engine::Ref<engine::SceneObject> _selectedIcon;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::SceneObject> _particle;   // unlock celebration
    engine::Ref<engine::Image> _sliderFirstImage;

    // Sets the cell up (see the top of this file).
    void Awake() override;
    // An unlock cut short by the screen closing ends at once, so the cell is not left locked.
    void OnDisable() override;

    // Shows the lock and the celebration, then the cell as selectable.
    void Unlock() override;
    void HideParticle();
    // Shows the cell as selectable, unless it is locked.
    void UnselectStageUI();
    // Does nothing: choosing a stage is StageChoice's.
    void SelectStage() {}

    StageData* Stage() const { return _stageData.Get(); }

    template <class B> static void Reflect(B& t) {
        t.Field("_stageData", &StageList::_stageData);
        t.Field("_text", &StageList::_text);
        t.Field("_image", &StageList::_image);
        t.Field("_lockedIcon", &StageList::_lockedIcon);
        t.Field("_selectedIcon", &StageList::_selectedIcon);
        t.Field("_selectButton", &StageList::_selectButton);
        t.Field("_particle", &StageList::_particle);
        t.Field("_sliderFirstImage", &StageList::_sliderFirstImage);
        t.Operation("Unlock", &StageList::Unlock);
        t.Operation("HideParticle", &StageList::HideParticle);
        t.Operation("UnselectStageUI", &StageList::UnselectStageUI);
        t.Operation("SelectStage", &StageList::SelectStage);
    }

private:
    friend class StageChoice;

    // Shows the cell as the stage being played.
    void SelectStageUI();
    engine::Routine UnlockRoutine();
    // The end of the unlock: the cell as it now is, open.
    void FinishUnlock();
    static void SetActive(engine::SceneObject* object, bool active);
    static void SetActive(engine::Component* component, bool active);

    bool _unlocking = false;
};
