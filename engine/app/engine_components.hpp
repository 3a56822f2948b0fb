// Registers the engine's own component types (cameras, colliders, renderers,
// user-interface widgets...) so scene files can name them.
#pragma once

namespace engine {
void RegisterEngineComponents();
}
