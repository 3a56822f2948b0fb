/*
 * Turns a stage's scene markers into hunter positions and pickup requests, and runs the countdown
 * that leads into play. The countdown is a routine spread over frames. ActivateCountdown, the
 * routine and OnDisable share _countingDown, which turns away a second request while a count runs.
 */
#include "game/stages/stage_data.hpp"

#include <optional>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/platform/haptics.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/cloth_position.hpp"

void StageData::Awake() {
    Halvane::Scripts::Managers::DataManager::Instance()->LoadData();
    GetData();
    Reset();
    // The scene's default stage is known by its Id from here on, in the scenes after this one too.
    LevelManager& levels = *LevelManager::Instance();
    // Both conditions matter: just the manager's own default object may give its Id, and just
    // while no Id is recorded, so a stage made current earlier is not overwritten.
    if (levels.CurrentStage.Get() == Object() && levels.CurrentStageId().empty()) levels.NameDefaultStage(Id);
}

void StageData::GetData() {
    // Cleared first so that a repeated call does not double the list; without a container it stays
    // empty.
    HunterStartPositions.clear();
    if (!HunterStartPositionsContainer) return;
    for (engine::Transform* marker : HunterStartPositionsContainer->GetTransform().Children())
        HunterStartPositions.push_back(marker->Position());
}

void StageData::Reset() {
    if (_countdownObject) _countdownObject->SetActive(false);
}

void StageData::ResetClothes() {
    if (!ClothPositionsContainer) return;
    for (engine::Transform* child : ClothPositionsContainer->GetTransform().Children()) {
        // A plain child asks for any item; a marker left at its defaults asks for a hat.
        const ClothPosition* marker = child->Object()->GetComponent<ClothPosition>();
        std::optional<BodyPart> bodyPart;
        std::string_view clothId;
        if (marker) {
            bodyPart = marker->RequiredBodyPart;
            clothId = marker->RequiredClothId;
        }
        ClothManager::Instance()->SpawnCloth(child->Position(), bodyPart, clothId);
    }
}

void StageData::ActivateCountdown() {
    if (_countingDown) return;
    // Set before the routine starts, so a second request during its waits is turned away above.
    _countingDown = true;
    StartRoutine(Countdown());
}

engine::Routine StageData::Countdown() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayCountdownSound();
    sound->Vibrate(engine::HapticType::Light);
    if (_countdownObject) _countdownObject->SetActive(true);
    ShowDigit("3");
    co_await engine::Wait{kCountdownStep};

    // The sound manager is fetched again after each wait, since a pointer kept across a suspension
    // may no longer be valid.
    SoundManager::Instance()->Vibrate(engine::HapticType::Light);
    ShowDigit("2");
    co_await engine::Wait{kCountdownStep};

    SoundManager::Instance()->Vibrate(engine::HapticType::Light);
    ShowDigit("1");
    co_await engine::Wait{kCountdownStep};

    SoundManager::Instance()->Vibrate(engine::HapticType::Medium);
    if (_countdownObject) _countdownObject->SetActive(false);
    // Cleared before the state switch, so whatever reacts to the new state finds the count over.
    // Three waits of 0.5 put this 1.5 scaled seconds after the start.
    _countingDown = false;
    if (GameManager* manager = GameManager::Instance.Get()) manager->SwitchState(GameStateName::GameInProgress);
}

void StageData::ShowDigit(const char* digit) {
    if (_countdownText) _countdownText->SetText(digit);
}
