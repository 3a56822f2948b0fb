// The space a framework mover or rotater works in, as scene files number it:
// world 0, self 1 (self follows the object's own axes).
#pragma once

#include "engine/core/transform.hpp"

namespace Halvane::Scripts::Helpers {

enum class Space { World = 0, Self = 1 };

inline engine::Space ToEngineSpace(Space space) {
    return space == Space::World ? engine::Space::World : engine::Space::Self;
}

}  // namespace Halvane::Scripts::Helpers
