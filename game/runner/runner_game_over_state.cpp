/*
 * Shows the fall screen with its sound and undoes the failed run. Restart puts the runner, its
 * clothes and the stage back first and switches to GameInProgress last, so RunnerRunState::Enter
 * starts from the restored state. Leaving for home needs only ForgetRunPickups, which takes back
 * the clothes.
 */
#include "game/runner/runner_game_over_state.hpp"

#include "game/audio/sound_manager.hpp"
#include "game/rewards/score_manager.hpp"
#include "game/runner/worn_set.hpp"

using Halvane::Scripts::Managers::ScoreManager;

void RunnerGameOverState::Enter(GameState*) {
    SoundManager::Instance()->PlayLoseSound();
    Object()->SetActive(true);
}

void RunnerGameOverState::Exit(GameState*) { Object()->SetActive(false); }

void RunnerGameOverState::ForgetRunPickups() {
    if (Runner* player = Player.Get())
        if (auto* worn = player->GetComponent<WornSet>()) worn->BackToRunStart();
}

void RunnerGameOverState::Restart() {
    if (Runner* player = Player.Get()) {
        if (auto* controller = player->Controller.Get()) {
            controller->ResetPosition();
            controller->WaitToStart();  // the same moment to get ready as the first run had
        }
        player->Restart();
        // What the failed run picked up is not kept.
        if (auto* worn = player->GetComponent<WornSet>()) worn->BackToRunStart();
    }
    for (const auto& ref : Spawners) {
        Halvane::Scripts::Spawner::Spawner* spawner = ref.Get();
        if (!spawner) continue;
        for (auto& entry : spawner->Pools)
            if (auto pool = entry.Pool()) pool->FreeAll();
        spawner->ResetSpawner();
    }
    for (const auto& ref : Props)
        if (StartPose* prop = ref.Get()) prop->Restore();
    if (PickupStock* pickups = Pickups.Get()) pickups->Lay();
    // Comes after ResetPosition, so a follower whose target is the runner jumps to the start and
    // not to the place of the fall.
    for (const auto& ref : Followers)
        if (Follower* follower = ref.Get()) follower->SnapToTarget();
    if (PositionRecorder* trail = Trail.Get()) {
        trail->SetEnabled(false);
        trail->SetEnabled(true);
    }
    if (ScoreManager* score = ScoreManager::Instance()) score->ResetCoins();
    // Entering the run state remembers the worn clothes, so switching before BackToRunStart would
    // make the failed run's pickups part of the new start.
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::GameInProgress);
}
