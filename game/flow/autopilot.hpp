// Autopilot: a bot that plays the next levels from the player's save the way a
// player would: the close button of a popup over the start screen, the start
// button, the solver's taps on the scissors, the win screen's button. It presses
// through the real pointer input, so what it does is what a finger on the screen
// would do. One line per level, and a summary; the
// run fails (status 1) with one line when a level cannot be loaded, is not won in
// time or lacks a button the bot needs. Trace lines give the resident memory after
// 100 levels and at the end, for soak runs.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/tap_plan.hpp"

class LevelLoader;
class Scissor;
class Rope;
class Puncher;

class Autopilot : public engine::WorldSystem {
public:
    // Solves the level templates up front; `levels` is how many levels to win.
    explicit Autopilot(int levels);

    void BeginFrame(engine::World& world) override;
    bool Done() const { return _done; }
    bool Failed() const { return _failed; }

    // How long the bot looks at a board at rest before its next tap, and how long a tap
    // takes to start the scissor (the press and release frames, then the slide's first step).
    static constexpr float kLookTime = 0.3f;
    static constexpr float kPressTime = 0.1f;
    // The close button of a popup that may cover the start screen (the daily calendar), how
    // long the bot waits after pressing it (the popup's fade, and a moment; longer while it
    // is still up), and how long a popup may stay up before the bot presses its close again.
    static constexpr const char* kPopupClose = "CloseDaily";
    static constexpr float kPopupCloseTime = 0.8f;
    static constexpr float kPopupStayTime = 3.0f;
    // How long a level may take before the bot gives up on it.
    static constexpr float kLevelTimeout = 60.0f;
    // After this many levels every kind of level has been played: memory should stay flat from here.
    static constexpr int kMemoryBaselineLevels = 100;

private:
    enum class Step { WaitForStart, Play, WaitForWin, Next };
    void Press(engine::World& world, glm::vec2 point);
    bool PressObject(engine::World& world, const std::string& name);
    void Finish(engine::World& world, bool failed, const std::string& why = "");
    // The steps of a level, in the order they come; each runs when its time has come.
    void WaitForStart(engine::World& world, double now);
    bool ClosingPopup(engine::World& world, double now);
    void PlayNextTap(engine::World& world, double now);
    void WaitForWin(engine::World& world, double now);
    // True when the loader opened the level the player is on; fails the run otherwise.
    bool OpensTheLevelMeant(engine::World& world, const LevelLoader& loader);
    // The scene's level loader, looked up once per load of the main scene.
    LevelLoader* Loader(engine::World& world);
    // The level's pieces, looked up once as the level starts (as the solver does); those
    // destroyed since (cut ropes, sent scissors) are left out.
    void TakePieces(engine::World& world);
    bool PiecesAtRest();

    TapPlan _plan;  // solved here, so a new bot solves the templates as they are now
    int _levelsToPlay;
    int _levelsWon = 0;
    Step _step = Step::WaitForStart;
    double _nextAction = 1.0;  // a player looks at the start screen for a moment
    double _levelStart = 0.0;
    double _waitingSince = 0.0;  // when the bot began waiting for the start screen
    double _popupPressedAt = -1.0;  // when the bot pressed the close of the popup still up; -1 for none
    double _restSince = -1.0;  // when the board was last seen coming to rest; -1 while it moves
    double _totalSeconds = 0.0;
    int _levelNumber = 0;
    std::string _template;
    std::vector<std::string> _taps;
    std::size_t _nextTap = 0;
    int _loaderSceneLoad = -1;  // the scene load `_loader` was looked up in
    engine::Ref<LevelLoader> _loader;
    std::vector<engine::Ref<Scissor>> _scissors;
    std::vector<engine::Ref<Rope>> _ropes;
    std::vector<engine::Ref<Puncher>> _punchers;
    BoardPieces _present;  // those of them still there, gathered each frame of play
    bool _releasePending = false;
    glm::vec2 _pressedAt{0.0f};
    bool _done = false;
    bool _failed = false;
};
