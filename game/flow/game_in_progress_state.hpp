// GameInProgressState: play, "GameInProgress". Its screen shows "LEVEL " and
// the level being played, and can show a hand that follows the player's finger.
#pragma once

#include "engine/ui/text_label.hpp"
#include "game/flow/game_manager.hpp"

class GameInProgressState : public GameManager::GameState {
public:
    bool _showHand = false;        // the hand shows only while the screen is pressed
    bool _showHandAlways = false;  // the hand shows always, released or pressed look; wins over _showHand
    engine::Ref<engine::SceneObject> _handImage;  // child 0: released look, child 1: pressed look
    engine::Ref<engine::TextLabel> LevelText;     // "LEVEL " and the player's level, written on entry

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::GameInProgress; }
    void Update() override;

    void Win();
    void GameOver();

    template <class B> static void Reflect(B& t) {
        t.Field("_showHand", &GameInProgressState::_showHand);
        t.Field("_showHandAlways", &GameInProgressState::_showHandAlways);
        t.Field("_handImage", &GameInProgressState::_handImage);
        t.Field("LevelText", &GameInProgressState::LevelText);
        t.Operation("Win", &GameInProgressState::Win);
        t.Operation("GameOver", &GameInProgressState::GameOver);
    }

private:
    void ShowLevel();
    void MoveHandToPointer();
    void ShowLook(bool pressed);
};
