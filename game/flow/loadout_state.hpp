// LoadoutState: the start screen, "Loadout". Shows "LEVEL " and the player's
// level and the start prompt over the tinted level; the start button leaves it
// for "GameInProgress". The settings switches live in a panel that the
// settings button shows and hides, closed each time the screen opens. Each time
// it shows it raises Shown, on which the screens above the game's flow look again
// at what has changed meanwhile (the daily calendar counts a day that passed).
#pragma once

#include "engine/core/world_signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/audio/switch.hpp"
#include "game/flow/game_manager.hpp"

class LoadoutState : public GameManager::GameState {
public:
    engine::Ref<engine::TextLabel> LevelText;
    engine::Ref<engine::Image> _mainCanvasImage;
    engine::Ref<engine::SceneObject> StartZone;
    engine::Ref<engine::SceneObject> LevelZone;
    engine::Ref<engine::TextLabel> StartText;
    engine::Ref<engine::Button> StartButton;
    std::string PlayText = "Tap to Start";
    engine::Ref<Switch> SoundButton;
    engine::Ref<Switch> HapticButton;
    engine::Ref<Switch> NotificationButton;
    engine::Ref<engine::SceneObject> _contactBtn;
    engine::Ref<engine::SceneObject> _settingsBtn;
    engine::Ref<engine::SceneObject> _settingsPanel;  // holds the switches; shown by the settings button

    // Raised as the start screen shows, in its world.
    static inline engine::WorldSignal<> Shown;

    // The backdrop's opacity over the level while the start screen shows.
    static constexpr float kBackdropAlpha = 0.33f;

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override {}
    std::string GetName() const override { return GameStateName::Loadout; }

    // The start button: hides the start screen's parts and switches to "GameInProgress".
    void StartGame();
    // Writes the level text and the start prompt and enables the start button.
    void LoadLevel();
    // The settings button: opens the settings panel, or closes it when open.
    void ToggleSettings();
    // Closes the settings panel (a tap beside it does).
    void HideSettings();

    template <class B> static void Reflect(B& t) {
        t.Field("LevelText", &LoadoutState::LevelText);
        t.Field("_mainCanvasImage", &LoadoutState::_mainCanvasImage);
        t.Field("StartZone", &LoadoutState::StartZone);
        t.Field("LevelZone", &LoadoutState::LevelZone);
        t.Field("StartText", &LoadoutState::StartText);
        t.Field("StartButton", &LoadoutState::StartButton);
        t.Field("PlayText", &LoadoutState::PlayText);
        t.Field("SoundButton", &LoadoutState::SoundButton);
        t.Field("HapticButton", &LoadoutState::HapticButton);
        t.Field("NotificationButton", &LoadoutState::NotificationButton);
        t.Field("_contactBtn", &LoadoutState::_contactBtn);
        t.Field("_settingsBtn", &LoadoutState::_settingsBtn);
        t.Field("_settingsPanel", &LoadoutState::_settingsPanel);
        t.Operation("StartGame", &LoadoutState::StartGame);
        t.Operation("LoadLevel", &LoadoutState::LoadLevel);
        t.Operation("ToggleSettings", &LoadoutState::ToggleSettings);
        t.Operation("HideSettings", &LoadoutState::HideSettings);
    }

private:
    void SetParentActive(const engine::Ref<engine::SceneObject>& button, bool active);
    void SetBackdrop(float alpha);
    engine::Routine ContactAvailability();
};
