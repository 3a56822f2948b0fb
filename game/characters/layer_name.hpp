// The physics layers the runner's pieces are sorted into (assets/layers.json numbers them).
#pragma once

namespace Halvane::Scripts::Variables {

struct LayerName {
    static constexpr const char* GameCube = "GameCube";              // crates the character pushes
    static constexpr const char* GameCubeFalling = "GameCubeFalling";
    static constexpr const char* Player = "Player";
    static constexpr const char* Spawner = "Spawner";
    static constexpr const char* Gap = "Gap";                        // holes in the road to fall into
};

}  // namespace Halvane::Scripts::Variables
