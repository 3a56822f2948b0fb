#include "engine/app/game_world.hpp"

#include "engine/app/world_pointer.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

namespace {
// Engine services that tick once per frame, before input is read.
class PlatformSystem : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Platform; }
    void BeginFrame(World&) override { Publisher::Tick(); }
};
}  // namespace

void SetUpGameWorld(World& world) {
    world.AddSystem<PlatformSystem>();
    world.AddSystem<Input>();
    world.AddSystem<EventSystem>(world);
    WorldPointer::Install(world);
    world.AddSystem<PhysicsWorld>();
    world.AddSystem<TweenSystem>();
    world.AddSystem<AudioSystem>();  // silent until a window brings a sound device
}

}  // namespace engine
