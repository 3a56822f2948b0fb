/*
 * Destroys the component's own object, so callers must not use the component afterwards.
 */
#include "game/framework/die.hpp"

#include "engine/core/world.hpp"

void Die::Destroy() { GetWorld().DestroyImmediate(Object()); }
