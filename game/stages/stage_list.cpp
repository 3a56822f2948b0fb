/*
 * A cell's look is a combination of select button, lock and selected mark, switched together.
 * Awake picks it from the current stage first and the player's level second. Unlock shows the lock
 * and starts a timed routine that ends in FinishUnlock; _unlocking tells OnDisable that this end
 * is still due and must be applied at once.
 */
#include "game/stages/stage_list.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "game/stages/stage_levels.hpp"

using Halvane::Scripts::Managers::DataManager;

void StageList::Awake() {
    if (!_stageData) {
        Object()->SetActive(false);
        return;
    }
    if (_text) _text->SetText(_stageData->Name);
    if (_image) _image->SetSprite(_stageData->StageSprite);

    LevelManager& levels = *LevelManager::Instance();
    const std::string current = CurrentStageId(levels);
    // Tested before the level, so the stage being played shows as selected even when the player's
    // level is below its MinLevel.
    if (!current.empty() && current == _stageData->Id) {
        SelectStageUI();
        return;
    }
    // A stage missing from the level table, or open from the start, keeps its authored look.
    const LevelData* entry = LevelEntryFor(levels, _stageData->Id);
    if (!entry || entry->MinLevel <= 0) return;

    DataManager* data = DataManager::Instance();
    data->LoadData();
    // With a MinLevel of 5, a player at level 4 sees the lock and "Unlock on Level 5"; at level 5
    // the select button shows.
    const bool locked = data->Level < entry->MinLevel;
    SetActive(_selectButton.Get(), !locked);
    SetActive(_lockedIcon.Get(), locked);
    SetActive(_selectedIcon.Get(), false);
    if (locked && _text) _text->SetText(_text->text + kUnlockLine + std::to_string(entry->MinLevel));
}

void StageList::OnDisable() {
    if (!_unlocking) return;
    HideParticle();
    FinishUnlock();
}

void StageList::SelectStageUI() {
    SetActive(_selectButton.Get(), false);
    SetActive(_lockedIcon.Get(), false);
    SetActive(_selectedIcon.Get(), true);
}

void StageList::UnselectStageUI() {
    // The lock icon's own active flag serves as the locked state, so StageChoice can call this on
    // the other cells without opening a locked one.
    if (_lockedIcon && _lockedIcon->ActiveSelf()) return;
    SetActive(_selectButton.Get(), true);
    SetActive(_lockedIcon.Get(), false);
    SetActive(_selectedIcon.Get(), false);
}

void StageList::Unlock() {
    SetActive(_selectButton.Get(), false);
    SetActive(_lockedIcon.Get(), true);
    SetActive(_selectedIcon.Get(), false);
    if (!Object()->ActiveInHierarchy()) {
        // Nobody would see it: the cell opens at once.
        FinishUnlock();
        return;
    }
    _unlocking = true;
    StartRoutine(UnlockRoutine());
}

// The particle shows after 1 second and stays for 2.2, so the cell opens after 3.2 seconds of
// waits.
engine::Routine StageList::UnlockRoutine() {
    co_await engine::Wait{1.0f};
    SetActive(_particle.Get(), true);
    co_await engine::Wait{0.2f};
    co_await engine::Wait{2.0f};
    HideParticle();
    FinishUnlock();
}

void StageList::FinishUnlock() {
    _unlocking = false;
    // The lock must go off first: UnselectStageUI returns early while it is active, which would
    // leave the cell locked.
    if (_lockedIcon) _lockedIcon->SetActive(false);
    if (_stageData && CurrentStageId(*LevelManager::Instance()) == _stageData->Id) SelectStageUI();
    else UnselectStageUI();
}

void StageList::HideParticle() { SetActive(_particle.Get(), false); }

void StageList::SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

void StageList::SetActive(engine::Component* component, bool active) {
    if (component) component->Object()->SetActive(active);
}
