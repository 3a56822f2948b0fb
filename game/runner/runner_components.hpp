// Registers the runner stage's component types (its states, the runner, coins,
// event reactions) so scene files can name them.
#pragma once

namespace game {
void RegisterRunnerComponents();
}
