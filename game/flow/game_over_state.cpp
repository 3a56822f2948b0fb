/*
 * Plays the lose sound and shows the screen on entry; Restart switches to play, which hides it
 * through Exit.
 */
#include "game/flow/game_over_state.hpp"

#include "game/audio/sound_manager.hpp"

void GameOverState::Enter(GameState*) {
    SoundManager::Instance()->PlayLoseSound();
    Object()->SetActive(true);
}

void GameOverState::Exit(GameState*) { Object()->SetActive(false); }

void GameOverState::Restart() {
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::GameInProgress);
}
