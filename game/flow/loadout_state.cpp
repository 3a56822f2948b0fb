/*
 * Runs the start screen as one state of the game manager. Enter loads the player data, sets the
 * switches from stored preferences, shows the screen's parts, fills in the captions and finally
 * raises Shown. StartGame hides those parts again and asks the game manager for the next state,
 * while Exit only deactivates the screen's own object. Scene references are tested before use, so
 * an unset one skips its step.
 */
#include "game/flow/loadout_state.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/preferences.hpp"
#include "game/data/data_manager.hpp"

using Halvane::Scripts::Managers::DataManager;

namespace {
// A switch shows on only when its stored value is exactly 1 (a missing key reads as 1).
bool StoredOn(const char* key) { return engine::Preferences::Shared().GetInt(key, 1) == 1; }
}  // namespace

void LoadoutState::SetParentActive(const engine::Ref<engine::SceneObject>& button, bool active) {
    if (!button) return;
    // Works on the button's parent, so whatever else sits under that parent appears and disappears
    // with it. A button without a parent is left as it is.
    if (engine::Transform* parent = button->GetTransform().Parent()) parent->Object()->SetActive(active);
}

void LoadoutState::SetBackdrop(float alpha) {
    if (_mainCanvasImage) _mainCanvasImage->SetAlpha(alpha);
}

void LoadoutState::Enter(GameState*) {
    SetParentActive(_contactBtn, true);
    SetParentActive(_settingsBtn, true);
    HideSettings();
    // Must come before LoadLevel below, which reads Level for the caption.
    DataManager::Instance()->LoadData();
    if (SoundButton) SoundButton->SetSwitch(StoredOn("SoundPreference"));
    if (HapticButton) HapticButton->SetSwitch(StoredOn("HapticsPreference"));
    if (NotificationButton) NotificationButton->SetSwitch(StoredOn("NotificationsPreference"));
    SetBackdrop(kBackdropAlpha);
    if (LevelZone) LevelZone->SetActive(true);
    if (StartZone) StartZone->SetActive(true);
    if (GameManager* owner = manager.Get()) owner->StopGame();
    Object()->SetActive(true);
    LoadLevel();
    // The contact form's backend is never asked; a hidden contact button just waits and stays as the scene made it.
    if (_contactBtn && !_contactBtn->ActiveInHierarchy()) StartRoutine(ContactAvailability());
    // Raised last, so listeners find the data loaded and the captions already written.
    Shown.Raise(GetWorld());
}

engine::Routine LoadoutState::ContactAvailability() { co_await engine::Wait{0.5f}; }

void LoadoutState::Exit(GameState*) { Object()->SetActive(false); }

void LoadoutState::LoadLevel() {
    if (LevelText) {
        LevelText->SetText("LEVEL " + std::to_string(DataManager::Instance()->Level));
        engine::Log::Trace("caption " + LevelText->text);
    }
    if (StartText) StartText->SetText(PlayText);
    if (StartButton) StartButton->SetEnabled(true);
}

void LoadoutState::ToggleSettings() {
    if (_settingsPanel) _settingsPanel->SetActive(!_settingsPanel->ActiveSelf());
}

void LoadoutState::HideSettings() {
    if (_settingsPanel) _settingsPanel->SetActive(false);
}

void LoadoutState::StartGame() {
    SetParentActive(_contactBtn, false);
    SetParentActive(_settingsBtn, false);
    if (LevelZone) LevelZone->SetActive(false);
    if (StartZone) StartZone->SetActive(false);
    HideSettings();
    // Only the opacity goes to zero; the image stays active, so Enter merely has to set the alpha
    // again.
    SetBackdrop(0.0f);
    if (GameManager* game = GameManager::Instance.Get()) game->SwitchState(GameStateName::GameInProgress);
}
