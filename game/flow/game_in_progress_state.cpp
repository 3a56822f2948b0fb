#include "game/flow/game_in_progress_state.hpp"

#include "engine/core/scene_object.hpp"

void GameInProgressState::Enter(GameState*) { Object()->SetActive(true); }

void GameInProgressState::Exit(GameState*) { Object()->SetActive(false); }
