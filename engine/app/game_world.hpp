// The game's world: the one place that gives it its systems, in their frame order.
#pragma once

namespace engine {

class World;

// Adds the game's systems: the publisher's tick, input, the event system (and the
// press it hands to the world's colliders), physics, tweens and a silent audio system.
// A window then brings the sound device and the renderer (Window::Attach).
void SetUpGameWorld(World& world);

}  // namespace engine
