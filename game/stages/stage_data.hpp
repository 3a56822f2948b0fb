// StageData: one stage of the runner, an area of its scene with a name and a
// picture that opens at a player level. It holds the 3-2-1 countdown that
// starts play, the markers where wearable pickups go, the hunters' start
// markers and the stage's camera set-ups (the last two kept for the stage,
// used by nothing here).
//
// Scene data:
//   {"type": "StageData", "Id": "Meadow", "Name": "Meadow", "StageSprite": "Stages/Meadow",
//    "ClothPositionsContainer": "Meadow/ClothPositions", "HunterStartPositionsContainer": "Meadow/Hunters",
//    "_countdownObject": "Canvas/Countdown", "_countdownText": "Canvas/Countdown/Digits"}
//   the start control: {"target": "Meadow", "component": "StageData", "operation": "ActivateCountdown"}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_table.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text_label.hpp"

// A group of AI target markers of a camera set-up.
struct AITargetPositionData {
    engine::Ref<engine::SceneObject> AITargetPositionsContainer;  // its children are the targets
    std::int32_t CountInRandomPool = 1;

    template <class B> static void Reflect(B& t) {
        t.Field("AITargetPositionsContainer", &AITargetPositionData::AITargetPositionsContainer);
        t.Field("CountInRandomPool", &AITargetPositionData::CountInRandomPool);
    }
};

// One camera set-up of a stage.
struct CameraData {
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::Transform> QuestPoint;  // the stage's quest point for this camera
    std::vector<AITargetPositionData> AITargetPositionObjects;

    template <class B> static void Reflect(B& t) {
        t.Field("Camera", &CameraData::Camera);
        t.Field("QuestPoint", &CameraData::QuestPoint);
        t.Field("AITargetPositionObjects", &CameraData::AITargetPositionObjects);
    }
};

class StageData : public engine::Component {
public:
    static constexpr float kCountdownStep = 0.5f;  // scaled seconds each digit shows

    std::string Id;                      // compared with the level table's stages and the current stage
    std::string Name;                    // shown on the stage-select cell
    std::int32_t PhotoTimerSecond = 20;  // seconds of the stage's photo timer
    std::string StageSprite;             // the stage's picture
    std::vector<CameraData> Cameras;
    engine::Ref<engine::SceneObject> ClothPositionsContainer;        // optional; its children mark pickup places
    engine::Ref<engine::SceneObject> HunterStartPositionsContainer;  // its children mark hunter starts
    std::vector<glm::vec3> HunterStartPositions;  // world places of the hunter markers, gathered at creation
    engine::Ref<engine::SceneObject> _countdownObject;  // optional; the countdown display
    engine::Ref<engine::TextLabel> _countdownText;      // the countdown digits

    // Loads the player's data, gathers the hunter starts and hides the countdown. The level
    // manager's default CurrentStage leaves its Id there, for the scenes that do not hold it.
    void Awake() override;
    // A count cut short by the stage going away may be started afresh.
    void OnDisable() override { _countingDown = false; }
    // Counts "3", "2", "1" half a second each with a haptic tick, then starts play
    // ("GameInProgress"). A second call while the count runs is ignored.
    void ActivateCountdown();
    // Asks the cloth spawner for one pickup at each marker of ClothPositionsContainer.
    void ResetClothes();
    // Hides the countdown display.
    void Reset();
    bool CountingDown() const { return _countingDown; }

    template <class B> static void Reflect(B& t) {
        t.Field("Id", &StageData::Id);
        t.Field("Name", &StageData::Name);
        t.Field("PhotoTimerSecond", &StageData::PhotoTimerSecond);
        t.Field("StageSprite", &StageData::StageSprite);
        t.Field("Cameras", &StageData::Cameras);
        t.Field("ClothPositionsContainer", &StageData::ClothPositionsContainer);
        t.Field("HunterStartPositionsContainer", &StageData::HunterStartPositionsContainer);
        t.Field("_countdownObject", &StageData::_countdownObject);
        t.Field("_countdownText", &StageData::_countdownText);
        // Stages are told apart by their Id alone, in every scene.
        t.Rule([](const StageData& s) { return s.Id.empty() ? engine::RuleBroken{"Id", "a stage needs an Id"}
                                                            : engine::RuleBroken{}; });
        t.Operation("ActivateCountdown", &StageData::ActivateCountdown);
        t.Operation("ResetClothes", &StageData::ResetClothes);
        t.Operation("Reset", &StageData::Reset);
    }

private:
    void GetData();
    engine::Routine Countdown();
    void ShowDigit(const char* digit);

    bool _countingDown = false;
};
