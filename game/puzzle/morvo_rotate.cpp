/*
 * Scales each frame's turn by frame time, so the pace is independent of frame rate.
 */
#include "game/puzzle/morvo_rotate.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace Morvo::Visual {

void Rotate::Update() { GetTransform().Rotate(eulerAngles * speed * GetWorld().Time().deltaTime, engine::Space::Self); }

}  // namespace Morvo::Visual
