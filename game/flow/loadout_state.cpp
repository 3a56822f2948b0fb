#include "game/flow/loadout_state.hpp"

#include "engine/core/scene_object.hpp"

void LoadoutState::Enter(GameState*) { Object()->SetActive(true); }

void LoadoutState::Exit(GameState*) { Object()->SetActive(false); }
