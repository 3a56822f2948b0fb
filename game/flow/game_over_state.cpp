#include "game/flow/game_over_state.hpp"

#include "engine/core/scene_object.hpp"

void GameOverState::Enter(GameState*) { Object()->SetActive(true); }

void GameOverState::Exit(GameState*) { Object()->SetActive(false); }
