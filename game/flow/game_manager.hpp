// GameManager: the hub of the main scene. A small stack of screen states
// (start screen, playing, level complete, level failed): it registers them by
// name when activated, enters the first one, and afterwards replaces, pushes or
// pops states on request.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world_instance.hpp"
#include "game/framework/quest_pointer.hpp"

class GameManager : public engine::Component {
public:
    // Base of every screen state; each lives on its own scene object.
    class GameState : public engine::Component {
    public:
        engine::Ref<GameManager> manager;  // set by the game manager at registration

        // The state becomes the top state; `from` is the old top (null at the first entry).
        virtual void Enter(GameState* from) = 0;
        // The state stops being the top state; `to` is the state about to be entered.
        virtual void Exit(GameState* to) = 0;
        virtual void Tick() = 0;
        virtual std::string GetName() const = 0;
    };

    // A titled band of player levels; the rank table of the win screen holds them.
    struct PlayerRank {
        int Id = 0;            // rank number
        int MinLevel = 0;      // first level of the rank's band
        int MaxLevel = 0;      // last level of the rank's band
        std::string Title;
        std::string Description;

        template <class B> static void Reflect(B& t) {
            t.Field("Id", &PlayerRank::Id);
            t.Field("MinLevel", &PlayerRank::MinLevel);
            t.Field("MaxLevel", &PlayerRank::MaxLevel);
            t.Field("Title", &PlayerRank::Title);
            t.Field("Description", &PlayerRank::Description);
        }
    };

    // The game manager of the world in use (the one created last there).
    static inline engine::WorldInstance<GameManager> Instance;

    int TargetFrameRate = 60;
    std::vector<engine::Ref<GameState>> states;
    engine::Ref<GameState> CurrentState;
    engine::Ref<::QuestPointer> QuestPointer;  // held for the screens; the manager does not use it

    int ExecutionOrder() const override { return -2000; }
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Replaces the top state by the named one.
    void SwitchState(std::string newState);
    // Enters the named state on top of the current one.
    void PushState(std::string name);
    // Leaves the top state and re-enters the one below.
    void PopState();
    GameState* FindState(const std::string& stateName) const;
    bool IsGameInProgress() const;

    // Hub operations for screens and controls.
    virtual void Save();
    virtual void Load();
    void PauseGame() {}
    void StartGame();
    void StopGame();
    // Plays the unlock of the level manager's stage entry `index` (from 0); an index with no
    // entry logs an error and changes nothing.
    void UnlockStage(int index);

    // Popups: a container whose child 0 carries the backdrop image and child 1 the panel.
    // ShowPopup fades the backdrop in from clear to 0.9 over 0.5 s, grows the panel from
    // nothing with an overshoot (OutBack) and activates the container; HidePopup fades the
    // backdrop out and shrinks the panel (InBack) over 0.5 s, and the container goes when the
    // fade ends. Each cuts short what the other had started, so a popup shown again while it
    // closes stays. A container without those two children (or with no image on child 0)
    // logs an error and is left as it is.
    void ShowPopup(engine::SceneObject* container);
    void HidePopup(engine::SceneObject* container);
    // Activates or deactivates the container.
    void ShowObject(engine::SceneObject* container);
    void HideObject(engine::SceneObject* container);

    const std::vector<engine::Ref<GameState>>& StateStack() const { return m_StateStack; }

    template <class B> static void Reflect(B& t) {
        t.Field("TargetFrameRate", &GameManager::TargetFrameRate);
        t.Field("states", &GameManager::states);
        t.Field("QuestPointer", &GameManager::QuestPointer);
        t.Operation("SwitchState", &GameManager::SwitchState);
        t.Operation("PushState", &GameManager::PushState);
        t.Operation("PopState", &GameManager::PopState);
        t.Operation("Save", &GameManager::Save);
        t.Operation("Load", &GameManager::Load);
        t.Operation("PauseGame", &GameManager::PauseGame);
        t.Operation("StartGame", &GameManager::StartGame);
        t.Operation("StopGame", &GameManager::StopGame);
        t.Operation("UnlockStage", &GameManager::UnlockStage);
        t.Operation("ShowPopup", &GameManager::ShowPopup);
        t.Operation("HidePopup", &GameManager::HidePopup);
        t.Operation("ShowObject", &GameManager::ShowObject);
        t.Operation("HideObject", &GameManager::HideObject);
    }

private:
    GameState* Top() const { return m_StateStack.empty() ? nullptr : m_StateStack.back().Get(); }

    std::vector<engine::Ref<GameState>> m_StateStack;
    std::unordered_map<std::string, engine::Ref<GameState>> m_StateDict;
};

// The state names, compared exactly.
struct GameStateName {
    static constexpr const char* GameInProgress = "GameInProgress";
    static constexpr const char* GameOver = "GameOver";
    static constexpr const char* Loadout = "Loadout";
    static constexpr const char* Win = "Win";
};
