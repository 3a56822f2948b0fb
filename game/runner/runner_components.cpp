/*
 * Ties the runner stage's component classes to text keys in the one registry that
 * ComponentRegistry::Shared() hands out, one call per class. Each key is spelled like its class,
 * and nothing is kept here: the registry holds the result.
 */
#include "game/runner/runner_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/runner/bone_follower.hpp"
#include "game/runner/character_look.hpp"
#include "game/runner/coin_counter.hpp"
#include "game/runner/coin_icon_flight.hpp"
#include "game/runner/coin_pickup.hpp"
#include "game/runner/icon_studio.hpp"
#include "game/runner/pulse_on_event.hpp"
#include "game/runner/pickup_pointer.hpp"
#include "game/runner/pickup_stock.hpp"
#include "game/runner/recorder_trail.hpp"
#include "game/runner/runner.hpp"
#include "game/runner/runner_game_over_state.hpp"
#include "game/runner/runner_loadout_state.hpp"
#include "game/runner/runner_run_state.hpp"
#include "game/runner/runner_win_state.hpp"
#include "game/runner/show_on_event.hpp"
#include "game/runner/start_pose.hpp"
#include "game/runner/worn_on_bones.hpp"
#include "game/runner/worn_set.hpp"

namespace game {

// Call this before loading a scene that uses these keys, since the lookup from key to class exists
// only once the matching Register call has run.
void RegisterRunnerComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    // The key is plain text, separate from the C++ name: renaming the class leaves existing scenes
    // working, while changing the string breaks those that use it.
    registry.Register<Runner>("Runner");
    registry.Register<CharacterLook>("CharacterLook");
    // For the four states the key picks the class only. The game manager switches by GetName()
    // instead, so RunnerRunState is GameStateName::GameInProgress there.
    registry.Register<RunnerLoadoutState>("RunnerLoadoutState");
    registry.Register<RunnerRunState>("RunnerRunState");
    registry.Register<RunnerGameOverState>("RunnerGameOverState");
    registry.Register<RunnerWinState>("RunnerWinState");
    registry.Register<CoinPickup>("CoinPickup");
    registry.Register<CoinCounter>("CoinCounter");
    registry.Register<CoinIconFlight>("CoinIconFlight");
    registry.Register<PulseOnEvent>("PulseOnEvent");
    registry.Register<ShowOnEvent>("ShowOnEvent");
    registry.Register<RecorderTrail>("RecorderTrail");
    registry.Register<BoneFollower>("BoneFollower");
    registry.Register<WornOnBones>("WornOnBones");
    registry.Register<StartPose>("StartPose");
    registry.Register<WornSet>("WornSet");
    registry.Register<PickupStock>("PickupStock");
    registry.Register<PickupPointer>("PickupPointer");
    registry.Register<IconStudio>("IconStudio");
}

}  // namespace game
