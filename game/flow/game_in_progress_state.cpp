/*
 * Runs the play screen: entering writes the level caption, shows the screen and starts the game
 * through the manager, and Win and GameOver leave by asking the manager for the next state. Each
 * frame Update drives the optional hand image from the pointer, in one of two modes.
 */
#include "game/flow/game_in_progress_state.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "game/data/data_manager.hpp"

void GameInProgressState::Enter(GameState*) {
    // The caption is written before the screen is activated, so the previous level's number is not
    // shown first.
    ShowLevel();
    Object()->SetActive(true);
    if (GameManager* owner = manager.Get()) owner->StartGame();
}

// Written on each entry: a level advanced without a reload shows its new number.
void GameInProgressState::ShowLevel() {
    auto* data = Halvane::Scripts::Managers::DataManager::Instance();
    if (!LevelText || !data) return;
    LevelText->SetText("LEVEL " + std::to_string(data->Level));
    engine::Log::Trace("caption " + LevelText->text);
}

void GameInProgressState::Exit(GameState*) { Object()->SetActive(false); }

void GameInProgressState::Win() {
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::Win);
}

void GameInProgressState::GameOver() {
    if (GameManager* owner = manager.Get()) owner->SwitchState(GameStateName::GameOver);
}

// Keeps the hand's own z, so its depth stays as laid out.
void GameInProgressState::MoveHandToPointer() {
    // The interface's world space is screen pixels, so the hand goes straight to the pointer.
    const glm::vec2 p = engine::Input::PointerPosition();
    engine::Transform& hand = _handImage->GetTransform();
    hand.SetPosition({p.x, p.y, hand.Position().z});
}

void GameInProgressState::ShowLook(bool pressed) {
    engine::Transform& hand = _handImage->GetTransform();
    if (engine::Transform* released = hand.GetChild(0)) released->Object()->SetActive(!pressed);
    if (engine::Transform* held = hand.GetChild(1)) held->Object()->SetActive(pressed);
}

void GameInProgressState::Update() {
    // With no hand image nothing below can run; with both flags off the hand is left as the scene
    // has it.
    if (!_handImage) return;
    if (_showHandAlways) {
        MoveHandToPointer();
        if (engine::Input::GetPointerDown()) ShowLook(true);
        else if (engine::Input::GetPointerUp()) ShowLook(false);
        return;
    }
    if (_showHand) {
        if (engine::Input::GetPointerDown()) _handImage->SetActive(true);
        else if (engine::Input::GetPointerUp()) _handImage->SetActive(false);
        // Comes after the press is handled, so the hand is already at the finger in the frame it
        // appears.
        if (_handImage->ActiveSelf()) MoveHandToPointer();
    }
}
