// The one place a test world gets its systems, so every fixture runs the frame the
// game runs: input, the event system (with the press it hands to colliders), physics,
// tweens and a silent audio system, in their declared phases. The publisher's tick is
// left to the tests that read publisher events, which add their own.
#pragma once

#include "engine/app/world_pointer.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"

namespace testing_support {

// Returns the world, so a fixture can set it up where it first reads a system.
inline engine::World& SetUpTestWorld(engine::World& world) {
    world.AddSystem<engine::Input>();
    world.AddSystem<engine::EventSystem>(world);
    engine::WorldPointer::Install(world);
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::TweenSystem>();
    world.AddSystem<engine::AudioSystem>();
    return world;
}

}  // namespace testing_support
