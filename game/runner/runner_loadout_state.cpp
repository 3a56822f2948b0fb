/*
 * Prepares a run while the start screen is up: Enter clears the coin count, lays the pickups and
 * fills the captions, and StartRun hands over to the countdown or, without a shown stage, straight
 * to the run.
 */
#include "game/runner/runner_loadout_state.hpp"

#include "engine/core/log.hpp"
#include "game/rewards/score_manager.hpp"

using Halvane::Scripts::Managers::ScoreManager;

void RunnerLoadoutState::Enter(GameState*) {
    Object()->SetActive(true);
    if (ScoreManager* score = ScoreManager::Instance()) score->ResetCoins();
    if (PickupStock* pickups = Pickups.Get()) pickups->Lay();
    // Null both without a switcher and when it shows no stage; either way StageName is the
    // caption.
    const StageData* stage = Stages ? Stages->Shown() : nullptr;
    Caption(StageText.Get(), stage ? stage->Name : StageName);
    Caption(StartText.Get(), PlayText);
    if (CharacterLook* look = Look.Get()) {
        look->Apply();
        Caption(CharacterText.Get(), look->CurrentName());
    }
    if (Runner* player = Player.Get())
        if (auto* humanoid = player->Humanoid.Get()) humanoid->Idle();
}

void RunnerLoadoutState::Exit(GameState*) { Object()->SetActive(false); }

void RunnerLoadoutState::StartRun() {
    // The manager is not switched on this path, so Loadout stays the current state during the
    // countdown and Exit hides the object again later.
    if (StageSwitcher* stages = Stages.Get(); stages && stages->Shown()) {
        Object()->SetActive(false);  // the countdown shows alone; its end starts the run
        stages->ActivateCountdown();
        return;
    }
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::GameInProgress);
}

void RunnerLoadoutState::NextCharacter() {
    CharacterLook* look = Look.Get();
    if (!look) return;
    look->Next();
    Caption(CharacterText.Get(), look->CurrentName());
}

// A missing label is skipped, and then no trace line is written either.
void RunnerLoadoutState::Caption(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    engine::Log::Trace("caption " + label->Object()->Name() + " " + text);
}
