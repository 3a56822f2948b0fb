// Registers the gameplay framework's component types (pooling) so scene and
// template files can name them.
#pragma once

namespace game {
// Registers PoolHelper, PoolableObject, PoolableObjectDestroyer and Die (harmless to call twice).
void RegisterFrameworkComponents();
}  // namespace game
