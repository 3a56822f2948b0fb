/*
 * Drives the screens as a stack of states: OnEnable indexes the listed states by name and enters
 * the first, and later requests run Exit on the old top, then Enter on the new one, and change the
 * stack last. A state therefore still sees the old stack while it enters or exits. A win reported
 * by WinChecker arrives here as a switch to the Win state. The popup operations stand apart from
 * the stack and share PartsOf, which checks the container and stops its running tweens before new
 * ones start.
 */
#include "game/flow/game_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/core/time.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "game/framework/game_progress.hpp"
#include "game/framework/pool_helper.hpp"
#include "game/puzzle/win_checker.hpp"

void GameManager::Awake() {
    Instance = this;
    // Framework pieces that pause outside play (spawners) ask the world's game manager.
    Halvane::Scripts::Managers::GameProgress::SetReporter(*this, [this] { return IsGameInProgress(); });
    // The last cut of a level: the world's game manager (not a copy on its way out) shows the win.
    WinChecker::Won.Listen(*this, [this] {
        if (Instance.Get() == this) SwitchState(GameStateName::Win);
    });
}

void GameManager::OnEnable() {
    m_StateDict.clear();
    if (states.empty()) return;
    for (const engine::Ref<GameState>& state : states) {
        if (!state) continue;
        // Set before the duplicate check, so a state refused for its name still gets its manager.
        state->manager = this;
        const std::string name = state->GetName();
        if (m_StateDict.count(name)) {
            // The name table can hold one state per name: the first one listed keeps it.
            engine::Log::Error("Two states are named " + name + "; keeping the first", Object());
            continue;
        }
        m_StateDict[name] = state;
    }
    // An empty stack makes Top() null, so PushState calls Enter(nullptr) on the first state and
    // exits nothing.
    m_StateStack.clear();
    CurrentState = states.front();
    if (CurrentState) PushState(CurrentState->GetName());
}

void GameManager::Start() { engine::Time::SetTargetFrameRate(TargetFrameRate); }

// Gives null both for a name that was not registered and for a registered state whose reference is
// empty.
GameManager::GameState* GameManager::FindState(const std::string& stateName) const {
    auto it = m_StateDict.find(stateName);
    return it == m_StateDict.end() ? nullptr : it->second.Get();
}

// Replaces just the top entry: from [Loadout, GameInProgress], a switch to Win leaves [Loadout,
// Win]. Naming the state already on top runs its Exit and then its Enter, which restarts it.
void GameManager::SwitchState(std::string newState) {
    GameState* to = FindState(newState);
    if (!to) {
        engine::Log::Error("Can't find the state named " + newState, Object());
        return;
    }
    GameState* from = Top();
    if (from) from->Exit(to);
    to->Enter(from);
    // CurrentState moves on after Enter, so IsGameInProgress() still answers for the previous
    // state while the new one is entering.
    CurrentState = to;
    engine::Log::Trace("state " + newState);
    // Calling pop_back on an empty vector is undefined, hence the test; the new state then becomes
    // the first entry.
    if (!m_StateStack.empty()) m_StateStack.pop_back();
    m_StateStack.emplace_back(to);
}

void GameManager::PushState(std::string name) {
    GameState* next = FindState(name);
    if (!next) {
        engine::Log::Error("Can't find the state named " + name, Object());
        return;
    }
    if (GameState* top = Top()) {
        top->Exit(next);
        next->Enter(top);
    } else {
        next->Enter(nullptr);
    }
    m_StateStack.emplace_back(next);
    engine::Log::Trace("state " + name);
}

void GameManager::PopState() {
    // The bottom state stays, as there is nothing below it to re-enter; past this test, size() - 2
    // can't wrap below zero.
    if (m_StateStack.size() < 2) {
        engine::Log::Error("Can't pop states, only one in stack.", Object());
        return;
    }
    GameState* top = m_StateStack.back().Get();
    GameState* below = m_StateStack[m_StateStack.size() - 2].Get();
    if (top) top->Exit(below);
    if (below) below->Enter(top);
    m_StateStack.pop_back();
    if (below) engine::Log::Trace("state " + below->GetName());
}

bool GameManager::IsGameInProgress() const {
    return CurrentState && CurrentState->GetName() == GameStateName::GameInProgress;
}

void GameManager::Save() {
    if (auto* data = Halvane::Scripts::Managers::DataManager::Instance()) data->SaveData();
}

void GameManager::Load() {
    if (auto* data = Halvane::Scripts::Managers::DataManager::Instance()) data->LoadData();
}

// GameInProgressState::Enter calls this, so a restart or a pop back to play resets the level
// manager too.
void GameManager::StartGame() { LevelManager::Instance()->Reset(); }

void GameManager::StopGame() { PoolHelper::Instance()->FreePools(); }

void GameManager::UnlockStage(int index) {
    const std::vector<engine::Ref<StageEntry>>& entries = LevelManager::Instance()->StageList;
    // The sign is tested before the cast, since -1 as size_t would be a huge index. A slot with an
    // empty reference ends in the same error as an index out of range.
    StageEntry* entry = index >= 0 && static_cast<std::size_t>(index) < entries.size()
                            ? entries[static_cast<std::size_t>(index)].Get()
                            : nullptr;
    if (!entry) {
        engine::Log::Error("Can't find the stage entry " + std::to_string(index), Object());
        return;
    }
    entry->Unlock();
}

namespace {

constexpr float kPopupSeconds = 0.5f;
constexpr float kBackdropAlpha = 0.9f;

// The backdrop image (child 0) and the panel (child 1) of a popup container; both null, with
// an error line, when the container is not laid out that way.
struct PopupParts {
    engine::Image* backdrop = nullptr;
    engine::Transform* panel = nullptr;
};

PopupParts PartsOf(engine::SceneObject* container, const char* operation) {
    if (!container) {
        engine::Log::Error(std::string(operation) + ": no popup given");
        return {};
    }
    engine::Transform* backdrop = container->GetTransform().GetChild(0);
    engine::Transform* panel = container->GetTransform().GetChild(1);
    engine::Image* image = backdrop ? backdrop->Object()->GetComponent<engine::Image>() : nullptr;
    if (!image || !panel) {
        engine::Log::Error(std::string(operation) + ": " + container->Name() +
                               " is not a popup (child 0 with an image, child 1 the panel)",
                           container);
        return {};
    }
    // What the other operation started stops here (its fade would otherwise still close the popup).
    engine::Tweens::KillTweensOf(backdrop->Object());
    engine::Tweens::KillTweensOf(panel->Object());
    return {image, panel};
}

}  // namespace

void GameManager::ShowPopup(engine::SceneObject* container) {
    const PopupParts parts = PartsOf(container, "ShowPopup");
    if (!parts.backdrop) return;
    // The start values are set before the container is activated, so the popup doesn't flash up at
    // full size before it grows.
    parts.backdrop->SetAlpha(0.0f);
    engine::FadeTo(*parts.backdrop, kBackdropAlpha, kPopupSeconds);
    parts.panel->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(*parts.panel, 1.0f, kPopupSeconds).SetEase(engine::Ease::OutBack);
    container->SetActive(true);
}

void GameManager::HidePopup(engine::SceneObject* container) {
    const PopupParts parts = PartsOf(container, "HidePopup");
    if (!parts.backdrop) return;
    // The fade ends half a second later, when the container may be gone; the callback asks the
    // Ref, where a raw pointer could dangle.
    engine::Ref<engine::SceneObject> closing = container;
    engine::FadeTo(*parts.backdrop, 0.0f, kPopupSeconds).OnComplete([closing] {
        if (engine::SceneObject* object = closing.Get()) object->SetActive(false);
    });
    engine::Tweens::Scale(*parts.panel, 0.0f, kPopupSeconds).SetEase(engine::Ease::InBack);
}

void GameManager::ShowObject(engine::SceneObject* container) {
    if (container) container->SetActive(true);
}

void GameManager::HideObject(engine::SceneObject* container) {
    if (container) container->SetActive(false);
}
