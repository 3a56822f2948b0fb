// RunnerGameOverState: the runner fell, "GameOver". Its restart button puts
// the runner back at the start of the road (CharacterController.ResetPosition),
// waiting the controller's delay before it runs, dressed as it was when the failed
// run set off, gives every copy the stage's spawners placed back to its pool, puts the props
// the last run shoved (crates, carts) back where the stage had them, lays the
// pickups out again, zeroes the run's coins, brings the followers and the trail
// along, and runs again.
#pragma once

#include <vector>

#include "game/flow/game_manager.hpp"
#include "game/framework/follower.hpp"
#include "game/framework/position_recorder.hpp"
#include "game/framework/spawner.hpp"
#include "game/runner/pickup_stock.hpp"
#include "game/runner/runner.hpp"
#include "game/runner/start_pose.hpp"

class RunnerGameOverState : public GameManager::GameState {
public:
    engine::Ref<Runner> Player;
    std::vector<engine::Ref<Halvane::Scripts::Spawner::Spawner>> Spawners;
    std::vector<engine::Ref<Follower>> Followers;  // jump to their place at once instead of flying back
    engine::Ref<PositionRecorder> Trail;           // starts a fresh history
    std::vector<engine::Ref<StartPose>> Props;  // back to their pose at the stage's start
    engine::Ref<PickupStock> Pickups;            // laid out again

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameOver; }

    // The restart button.
    void Restart();
    // Leaving the fall screen for home: what the failed run picked up is not kept either.
    void ForgetRunPickups();

    template <class B> static void Reflect(B& t) {
        t.Field("Player", &RunnerGameOverState::Player);
        t.Field("Spawners", &RunnerGameOverState::Spawners);
        t.Field("Followers", &RunnerGameOverState::Followers);
        t.Field("Trail", &RunnerGameOverState::Trail);
        t.Field("Props", &RunnerGameOverState::Props);
        t.Field("Pickups", &RunnerGameOverState::Pickups);
        t.Operation("Restart", &RunnerGameOverState::Restart);
        t.Operation("ForgetRunPickups", &RunnerGameOverState::ForgetRunPickups);
    }
};
