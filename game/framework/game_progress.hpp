// Whether the game of the world in use is being played, for framework pieces that
// pause outside play (spawners) and must not know the game's flow: the game manager
// reports it from its Awake, and the answer is asked of it each time.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.hpp"

namespace Halvane::Scripts::Managers::GameProgress {

// Makes `reporter` the one that answers for its world while it lives (a later one replaces it).
void SetReporter(engine::Component& reporter, std::function<bool()> isGameInProgress);
// The answer of the world in use; none when no live reporter is there (no game manager).
std::optional<bool> IsGameInProgress();

}  // namespace Halvane::Scripts::Managers::GameProgress
