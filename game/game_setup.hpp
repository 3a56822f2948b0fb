// What the game adds to the engine: its component types and its services.
#pragma once

namespace engine {
class World;
}

namespace game {
// Registers every component type of the game and its framework, and reads the game's
// layer names from the assets (once per process).
void RegisterGameComponents();
// Prepares a world for the game before its main scene loads.
void SetUpWorld(engine::World& world);
}  // namespace game
