#include "game/flow/autopilot.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <malloc.h>

#include "engine/app/world_pointer.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/file_io.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_loader.hpp"
#include "game/puzzle/level_solver.hpp"
#include "game/puzzle/puncher.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"

namespace {
std::string StateName() {
    GameManager* manager = GameManager::Instance.Get();
    return manager && manager->CurrentState ? manager->CurrentState->GetName() : "";
}

// The template a level copy was made from ("Level3" for "Level3(Clone)").
std::string TemplateOf(const engine::SceneObject& level) {
    std::string name = level.Name();
    if (auto clone = name.find("(Clone)"); clone != std::string::npos) name.resize(clone);
    return name;
}

// The process's resident memory in kB (VmRSS), or -1 where the system does not say.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Bytes the allocator has handed out and not had back: unlike the resident memory it does
// not hide growth in pages freed earlier. -1 where the C library does not say.
long HeapInUseKilobytes() {
#if defined(__GLIBC__)
    return static_cast<long>(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

void TraceMemory(int levelsWon) {
    engine::Log::Trace("memory with " + std::to_string(levelsWon) + (levelsWon == 1 ? " level" : " levels") +
                       " won: " + std::to_string(ResidentKilobytes()) + " kB resident, " +
                       std::to_string(HeapInUseKilobytes()) + " kB in use");
}
}  // namespace

Autopilot::Autopilot(int levels) : _levelsToPlay(levels) {
    // The solver plays each level in worlds of its own, which see nothing of the game's;
    // the first ten templates are solved before play, the others when their level first starts.
    for (int index = 0; index <= 9; ++index) _plan.Taps(index);
}

void Autopilot::Press(engine::World& world, glm::vec2 point) {
    engine::Input::Of(world).QueuePointerPress(point);
    _releasePending = true;
    _pressedAt = point;
}

bool Autopilot::PressObject(engine::World& world, const std::string& name) {
    engine::SceneObject* object = world.Find(name);
    std::optional<glm::vec2> point = object ? engine::WorldPointer::ScreenPointOf(world, *object) : std::nullopt;
    if (!point) return false;
    Press(world, *point);
    return true;
}

void Autopilot::Finish(engine::World& world, bool failed, const std::string& why) {
    _done = true;
    _failed = failed;
    if (failed) engine::Log::Error("autoplay: " + why);
    TraceMemory(_levelsWon);
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: %d of %d levels won in %.1f game seconds", _levelsWon, _levelsToPlay,
                  _totalSeconds);
    // Levels won but not kept are not a run that went well.
    const bool saveFailed = !engine::FilesWhoseLastSaveFailed().empty();
    engine::Log::Info(std::string(line) + (saveFailed ? ", but the last save failed" : ""));
    world.RequestQuit(failed || saveFailed ? 1 : 0);
}

void Autopilot::BeginFrame(engine::World& world) {
    if (_done) return;
    const double now = world.Time().time;
    if (_releasePending) {  // a tap: pressed in one frame, released in the next
        engine::Input::Of(world).QueuePointerRelease(_pressedAt);
        _releasePending = false;
        return;
    }
    if (now < _nextAction) return;
    switch (_step) {
        case Step::WaitForStart: return WaitForStart(world, now);
        case Step::Play: return PlayNextTap(world, now);
        case Step::WaitForWin: return WaitForWin(world, now);
        case Step::Next:
            if (!PressObject(world, "NextButton")) return Finish(world, true, "no next button on the win screen");
            _step = Step::WaitForStart;
            _nextAction = now + 0.5;
            _waitingSince = now;
            return;
    }
}

// On the start screen: closes a popup over it, then opens the level and presses start.
void Autopilot::WaitForStart(engine::World& world, double now) {
    const std::string state = StateName();
    LevelLoader* loader = Loader(world);
    if (state != GameStateName::Loadout || !loader) {
        // Said with what the bot saw instead, so a run that hung can be told apart.
        if (now - _waitingSince > kLevelTimeout)
            return Finish(world, true,
                          "the start screen never came (state \"" + state + "\", " +
                              (loader ? "a level loader" : "no level loader") + ")");
        return;
    }
    if (ClosingPopup(world, now)) return;
    // The last level's win has been saved and the next level is on the start screen.
    if (_levelsWon >= _levelsToPlay) return Finish(world, false);
    _levelNumber = Halvane::Scripts::Managers::DataManager::Instance()->Level;
    // The loader opens the level as the start screen shows; when its template does not
    // load it opens another one, or none, and a player would never see this level.
    if (!OpensTheLevelMeant(world, *loader)) return;
    _template = TemplateOf(*loader->OpenedLevel());
    _taps = _plan.Taps(_template);
    if (_taps.empty()) return Finish(world, true, _template + " has no winning order");
    _nextTap = 0;
    TakePieces(world);
    _levelStart = now;
    if (!PressObject(world, "StartButton")) return Finish(world, true, "no start button");
    _step = Step::Play;
    _nextAction = now + 0.6;
}

// A popup over the start screen (the daily calendar on a new day) is closed first, with
// its close button, and the bot waits for it to be gone: pressed again while it fades,
// the press would land on the start screen once it has (frames of a third of a second on
// a busy machine). Only a popup that stays up is pressed again. True while one is up.
bool Autopilot::ClosingPopup(engine::World& world, double now) {
    if (world.Find(kPopupClose)) {
        if (_popupPressedAt >= 0.0 && now - _popupPressedAt < kPopupStayTime) return true;
        if (PressObject(world, kPopupClose)) {
            _popupPressedAt = now;
            _nextAction = now + kPopupCloseTime;
            return true;
        }
    }
    _popupPressedAt = -1.0;
    return false;
}

// Like the solver: the next tap once nothing on the board moves any more, after a
// player's moment to look.
void Autopilot::PlayNextTap(engine::World& world, double now) {
    if (_nextTap >= _taps.size()) {
        _step = Step::WaitForWin;
        return;
    }
    if (now - _levelStart > kLevelTimeout) return Finish(world, true, _template + " was not won");
    if (!PiecesAtRest()) {
        _restSince = -1.0;
        return;
    }
    if (_restSince < 0.0) _restSince = now;
    if (now - _restSince < kLookTime) return;
    if (!PressObject(world, _taps[_nextTap])) return Finish(world, true, _template + ": no " + _taps[_nextTap] + " to tap");
    ++_nextTap;
    _restSince = -1.0;
    _nextAction = now + kPressTime;
}

void Autopilot::WaitForWin(engine::World& world, double now) {
    if (StateName() != GameStateName::Win) {
        if (now - _levelStart > kLevelTimeout) Finish(world, true, _template + " was not won");
        return;
    }
    const double seconds = now - _levelStart;
    _totalSeconds += seconds;
    ++_levelsWon;
    char line[160];
    std::snprintf(line, sizeof line, "level %d  %s  taps %zu  %.1f s", _levelNumber, _template.c_str(), _taps.size(),
                  seconds);
    engine::Log::Info(line);
    if (_levelsWon == kMemoryBaselineLevels) TraceMemory(_levelsWon);
    _step = Step::Next;
    _nextAction = now + 0.5;
}

LevelLoader* Autopilot::Loader(engine::World& world) {
    if (_loaderSceneLoad != world.SceneLoadCount() || !_loader) {
        _loaderSceneLoad = world.SceneLoadCount();
        _loader = world.FindFirstObjectOfType<LevelLoader>();
    }
    return _loader.Get();
}

void Autopilot::TakePieces(engine::World& world) {
    _scissors.clear();
    _ropes.clear();
    _punchers.clear();
    for (Scissor* s : world.FindObjectsOfType<Scissor>()) _scissors.emplace_back(s);
    for (Rope* r : world.FindObjectsOfType<Rope>()) _ropes.emplace_back(r);
    for (Puncher* p : world.FindObjectsOfType<Puncher>()) _punchers.emplace_back(p);
}

bool Autopilot::PiecesAtRest() {
    BoardPieces& present = _present;
    present.scissors.clear();
    present.ropes.clear();
    present.punchers.clear();
    for (const auto& s : _scissors)
        if (s) present.scissors.push_back(s.Get());
    for (const auto& r : _ropes)
        if (r) present.ropes.push_back(r.Get());
    for (const auto& p : _punchers)
        if (p) present.punchers.push_back(p.Get());
    return BoardAtRest(present);
}

bool Autopilot::OpensTheLevelMeant(engine::World& world, const LevelLoader& loader) {
    // The loader keeps the index of the template it meant to open in the sound manager.
    const SoundManager* sound = SoundManager::Instance();
    const int index = sound ? sound->LastLevel : -1;
    const std::string level = "level " + std::to_string(_levelNumber);
    if (index < 0) {
        if (loader.OpenedLevel()) return true;
        Finish(world, true, level + ": the start screen opened no level");
        return false;
    }
    const std::string meant = "Level" + std::to_string(index);
    if (loader.OpenedLevel() && TemplateOf(*loader.OpenedLevel()) == meant) return true;
    const std::string why = _plan.LoadError(meant);
    Finish(world, true, level + " is " + meant + ", which cannot be loaded" + (why.empty() ? "" : ": " + why));
    return false;
}
