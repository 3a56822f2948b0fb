// What the game adds to the engine: its component types and its services.
#pragma once

namespace game {
// Registers every component type of the game and its framework (once per process).
void RegisterGameComponents();
// Reads the layer names of the assets (the pieces name theirs: "GameCube" noses press
// buttons). The app reads them itself at start; tools, benchmarks and tests that build
// game worlds call this. False, with an error line, when the file is broken.
bool ReadGameLayerNames();
}  // namespace game
