#include "game/flow/win_state.hpp"

#include "engine/core/scene_object.hpp"

void WinState::Enter(GameState*) { Object()->SetActive(true); }

void WinState::Exit(GameState*) { Object()->SetActive(false); }
