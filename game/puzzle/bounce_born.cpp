/*
 * Runs the shared Bounce on its own transform at Start.
 */
#include "game/puzzle/bounce_born.hpp"

#include "game/puzzle/bend_virtual_extension.hpp"

void BounceBorn::Start() { BendVirtualExtension::Bounce(GetTransform(), 0.1f, true, 0.3f); }
