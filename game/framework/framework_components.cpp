/*
 * Enters the framework's component types and the enums they use into two shared registries, under
 * the names that scene and template files write. Each enum table pairs a name with its number, so
 * names and numbers here have to stay in step with both the enum declarations and the files
 * already using them.
 */
#include "game/framework/framework_components.hpp"

#include "engine/data/component_registry.hpp"
#include "game/framework/auto_mover.hpp"
#include "game/framework/auto_rotater.hpp"
#include "game/framework/breathe.hpp"
#include "game/framework/die.hpp"
#include "game/framework/direction_control.hpp"
#include "game/framework/follower.hpp"
#include "game/framework/panel_toggle.hpp"
#include "game/framework/pool_helper.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/framework/poolable_object_destroyer.hpp"
#include "game/framework/position_recorder.hpp"
#include "game/framework/quest_pointer.hpp"
#include "game/framework/spawner.hpp"
#include "game/framework/text_tutorial.hpp"
#include "game/framework/world_curver.hpp"

namespace game {

void RegisterFrameworkComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    registry.Register<PoolHelper>("PoolHelper");
    registry.Register<Halvane::Scripts::Pooling::PoolableObject>("PoolableObject");
    registry.Register<PoolableObjectDestroyer>("PoolableObjectDestroyer");
    registry.Register<Die>("Die");

    using namespace Halvane::Scripts::Helpers;
    engine::EnumRegistry& enums = engine::EnumRegistry::Shared();
    // With the using directive above, this is the framework's own Space from motion_space.hpp, not
    // engine::Space; ToEngineSpace converts between them.
    enums.Register<Space>("Space", {{"World", 0}, {"Self", 1}});
    enums.Register<AutoRotater::UpdateModes>("UpdateModes", {{"EveryFrame", 0}, {"AfterFrame", 1}, {"EveryPhysicsStep", 2}});
    // The numbering differs from UpdateModes above: AfterFrame is 2 here and 1 there, so the two
    // tables can't be merged or copied from one another.
    enums.Register<Follower::Modes>("Modes", {{"EveryFrame", 0}, {"EveryPhysicsStep", 1}, {"AfterFrame", 2}});
    // Starts at 1, like the enum. A Follower whose Type was never set holds 0, which has no name
    // here and follows the local way.
    enums.Register<FollowType>("FollowType", {{"World", 1}, {"Local", 2}});
    registry.Register<AutoRotater>("AutoRotater");
    registry.Register<AutoMover>("AutoMover");
    registry.Register<WorldCurver>("WorldCurver");
    registry.Register<Follower>("Follower");
    registry.Register<PositionRecorder>("PositionRecorder");
    // An empty component, registered so that scenes naming it still find a type.
    registry.Register<PositionRecordFollower>("PositionRecordFollower");
    registry.Register<QuestPointer>("QuestPointer");
    registry.Register<PanelToggle>("PanelToggle");
    registry.Register<Breathe>("Breathe");

    namespace tutorial = Morvo::Visual::UI;
    enums.Register<tutorial::Direction>("Direction", {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});
    registry.Register<tutorial::DirectionControl>("DirectionControl");
    registry.Register<tutorial::TextTutorial>("TextTutorial");

    namespace spawning = Halvane::Scripts::Spawner;
    // The alias keeps the spawner's names qualified, so they can't clash with those the using
    // directive brings in.
    enums.Register<spawning::SpawnerType>("SpawnerType", {{"Timed", 0}, {"Distance", 1}, {"Custom", 2}});
    enums.Register<spawning::PoolingMethod>("PoolingMethod", {{"OriginalOrder", 0},
                                                              {"OriginalOrderSequential", 1},
                                                              {"RandomBetweenObjects", 2},
                                                              {"RandomPoolSizeBased", 3}});
    registry.Register<spawning::Spawner>("Spawner");
}

}  // namespace game
