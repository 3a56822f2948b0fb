#include "engine/app/app.hpp"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <signal.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/app/game_world.hpp"
#include "engine/app/play_script.hpp"
#include "engine/app/window.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/sanitizers.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/data_folder_lock.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/save_hold.hpp"
#include "engine/platform/publisher.hpp"

namespace engine {

namespace {

// SIGTERM and SIGINT close the game as a phone closes an app: the frame loop sees the
// signal at its next frame and quits, saving. Before the frames run nothing has been
// played, so there is nothing to save and the run ends at once; so does a second signal,
// for a player who does not want to wait.
volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_framesRunning = 0;

void OnQuitSignal(int signal) {
    if (!g_framesRunning || g_quitSignal != 0) _exit(128 + signal);
    g_quitSignal = signal;
}

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the game's own waits are short; nothing needs interrupting
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The frames run from here to the end of the scope, and a signal then asks the loop to quit.
struct FramesRunningScope {
    FramesRunningScope() { g_framesRunning = 1; }
    ~FramesRunningScope() { g_framesRunning = 0; }
    FramesRunningScope(const FramesRunningScope&) = delete;
    FramesRunningScope& operator=(const FramesRunningScope&) = delete;
};

// The world whose frames advance the fixed wall clock of a seeded run: the game's own,
// whatever other worlds are run meanwhile. Before and after it, the clock reads its start.
const World* g_clockWorld = nullptr;
double ClockWorldSeconds() { return g_clockWorld ? g_clockWorld->Time().unscaledTime : 0.0; }

struct ClockWorldScope {
    explicit ClockWorldScope(const World& world) { g_clockWorld = &world; }
    ~ClockWorldScope() { g_clockWorld = nullptr; }
    ClockWorldScope(const ClockWorldScope&) = delete;
    ClockWorldScope& operator=(const ClockWorldScope&) = delete;
};

class Session {
public:
    // Made before the scene loads: what its pieces save as they wake waits with the first
    // frame's saves until that frame is on the screen.
    Session(const AppConfig& config, World& world, Window* window) : _config(config), _world(world), _window(window) {
        _savesUntilShown.emplace();
    }

    // Runs one frame: of the fixed frame time headless, through the window otherwise; the
    // saves made in it (the settings, the player record) are written once, after it is
    // presented.
    void Frame() {
        const SaveHold held;
        if (_window) _window->Frame(_world);
        else _world.Step(_config.frameTime);
        _savesUntilShown.reset();
    }

    // Advances game time by `seconds`, in whole frames.
    void AdvanceSeconds(double seconds) {
        const TimeState& time = _world.Time();
        if (time.timeScale <= 0.0f) {
            // Frozen game time: wait in real time so the script still ends.
            const double target = time.unscaledTime + seconds;
            while (time.unscaledTime + 1e-9 < target && !QuitRequested()) Frame();
            return;
        }
        const double target = time.time + seconds;
        while (time.time + 1e-9 < target && !QuitRequested()) Frame();
    }

    bool QuitRequested() const {
        return g_quitSignal != 0 || (_window && _window->QuitRequested()) || _world.QuitRequested();
    }

    // Saves and ends the run, as closing the app on a phone does.
    void Quit() {
        if (g_quitSignal != 0)
            Log::Info(std::string(g_quitSignal == SIGINT ? "SIGINT" : "SIGTERM") +
                      ": saving and ending, as closing the game does");
        _world.SendApplicationQuit();
        if (_window) _window->RememberPlace();
        Preferences::Shared().Save();
    }

    int RunScript(const PlayScript& script) {
        for (const ScriptCommand& command : script.commands) {
            if (QuitRequested()) break;
            switch (command.kind) {
                case ScriptCommand::Kind::Wait: AdvanceSeconds(command.seconds); break;
                case ScriptCommand::Kind::Frames:
                    for (int i = 0; i < command.frames && !QuitRequested(); ++i) Frame();
                    break;
                case ScriptCommand::Kind::Clock:
                    if (!(command.clockAt ? Clock::Set(*command.clockAt) : Clock::Advance(command.clockBy))) {
                        Log::Error(script.file + ":" + std::to_string(command.line) + ": " + command.text + ": " +
                                   kClockWouldLeave + " (it reads " + Clock::FormatUtc(Clock::Now()) + ")");
                        return kExitRefused;
                    }
                    Log::Trace("clock " + Clock::FormatUtc(Clock::Now()));
                    break;
                case ScriptCommand::Kind::Background:
                case ScriptCommand::Kind::Foreground:
                    _world.SendApplicationPause(command.kind == ScriptCommand::Kind::Background);
                    Frame();
                    break;
                case ScriptCommand::Kind::Reload:
                    _world.ReloadMainScene();
                    Frame();
                    break;
                case ScriptCommand::Kind::Quit:
                    Log::Trace("done " + command.text);
                    Quit();
                    return kExitOk;
                case ScriptCommand::Kind::Tap:
                case ScriptCommand::Kind::TapXY:
                case ScriptCommand::Kind::Drag:
                case ScriptCommand::Kind::Key:
                case ScriptCommand::Kind::Type:
                    if (!RunInput(command, script.file)) return kExitRefused;
                    break;
            }
            if (g_quitSignal != 0) break;  // cut short: the command is not done
            Log::Trace("done " + command.text);
        }
        Quit();
        return _world.QuitStatus();
    }

    // One frame; or, once the run was asked to end, the save and false. A web page cannot
    // end: it saves as a closed app does and plays on.
    bool FrameUnlessQuit() {
        if (QuitRequested()) {
            Quit();
            if (!Browser::InPage()) return false;
            _world.CancelQuit();
            if (_window) _window->CancelQuit();
        }
        Frame();
        return true;
    }

    // Where the page's browser tests see an object (as `tap NAME` would press it).
    std::optional<Browser::Place> PlaceOf(const std::string& name) {
        SceneObject* object = _world.Find(name);
        if (!object) return std::nullopt;
        const std::optional<glm::vec2> seen = WorldPointer::ScreenPointOf(_world, *object);
        if (!seen) return std::nullopt;
        return Browser::Place{*seen, object->GetTransform().Position()};
    }

private:
    bool RunInput(const ScriptCommand& command, const std::string& file) {
        Input& input = Input::Of(_world);
        auto fail = [&](const std::string& why) {
            Log::Error(file + ":" + std::to_string(command.line) + ": " + why);
            return false;
        };
        switch (command.kind) {
            case ScriptCommand::Kind::Tap: {
                SceneObject* object = _world.Find(command.name);
                if (!object) return fail("no active object named \"" + command.name + "\"");
                std::optional<glm::vec2> point = WorldPointer::ScreenPointOf(_world, *object);
                if (!point) return fail("\"" + command.name + "\" is not on the screen");
                Tap(input, *point);
                return true;
            }
            case ScriptCommand::Kind::TapXY: Tap(input, {command.x0, command.y0}); return true;
            case ScriptCommand::Kind::Drag: {
                const glm::vec2 from{command.x0, command.y0}, to{command.x1, command.y1};
                input.QueuePointerPress(from);
                Frame();
                const int frames = std::max(1, static_cast<int>(std::ceil(command.seconds / _config.frameTime - 1e-6)));
                for (int i = 1; i <= frames; ++i) {
                    input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
                    Frame();
                }
                input.QueuePointerRelease(to);
                Frame();
                return true;
            }
            case ScriptCommand::Kind::Key: {
                input.QueueKey(command.name, true);
                Frame();
                // Held: down for the frames the seconds take, counting the press's own.
                const int held = static_cast<int>(std::ceil(command.seconds / _config.frameTime - 1e-6));
                for (int i = 1; i < held; ++i) Frame();
                input.QueueKey(command.name, false);
                Frame();
                return true;
            }
            case ScriptCommand::Kind::Type: {
                // Keys pressed with no field to take them would be lost without a word.
                const EventSystem* events = _world.GetSystem<EventSystem>();
                if (!events || !events->FocusedField()) return fail("type: no text field has the focus; tap one first");
                // The text of one frame's key presses, as a window's text input hands it over.
                input.QueueText(command.name);
                Frame();
                return true;
            }
            default: return true;
        }
    }

    // Press in one frame, release in the next, as a quick tap of a finger.
    void Tap(Input& input, glm::vec2 point) {
        input.QueuePointerPress(point);
        Frame();
        input.QueuePointerRelease(point);
        Frame();
    }


    const AppConfig& _config;
    World& _world;
    Window* _window;
    std::optional<SaveHold> _savesUntilShown;
};

// A build with a leak checker tears everything down at the end of a run, so that it sees
// every object of the run freed; see EndOfRun.
constexpr bool kTearDownAtEnd = kLeakChecker;

// After the last frame and the save, only the closing remains: the world's objects, the
// renderer's GPU objects, the GL context, the window and SDL, the libraries' own clean-up at
// exit and the sound device are all memory and handles that the end of the process gives
// back at once (the data folder's lock too), and freeing them one by one took longer than the
// save. So the run ends here, its output flushed; every file it saves was written, synced
// and renamed by now. A leak-checked build returns instead and frees it all.
int EndOfRun(int status) {
    if (kTearDownAtEnd) return status;
    std::fflush(nullptr);
    _exit(status);
}

// A run whose last save of some file failed ends with status 1, naming the files:
// what the game meant to keep is not on the disk.
int SaveStatus() {
    const std::vector<std::filesystem::path> failed = FilesWhoseLastSaveFailed();
    if (failed.empty()) return kExitOk;
    std::string names;
    for (const std::filesystem::path& file : failed) names += (names.empty() ? "" : ", ") + file.string();
    Log::Error("The last save failed: " + names + " may not hold what was played");
    return kExitRefused;
}

// Opens the window, or says why there is none: a run that a script or a bot ends plays
// headless instead; any other would wait for ever for a player who cannot see it.
bool OpenWindow(const AppConfig& config, bool scripted, std::unique_ptr<Window>& window) {
    std::string whyNot;
    window = Window::Open(config, whyNot);
    if (window) return true;
    if (!scripted && !config.endsByItself) {
        Log::Error(whyNot + ": Bobbin needs a window; to play without one use --headless with --script FILE, "
                            "--autoplay N or --autoplay-run");
        return false;
    }
    Log::Info(whyNot + ": playing headless");
    return true;
}

// Everything a run holds, made in this order and let go in the reverse one: the world
// (its renderer, its sound device) before the window, the lock last. On the heap, since
// in the browser the frames go on after RunApp has returned.
struct Run {
    explicit Run(const AppConfig& runConfig) : config(runConfig) {}
    AppConfig config;
    std::optional<DataFolderLock> lock;
    std::optional<PlayScript> script;
    std::unique_ptr<Window> window;
    std::optional<World> world;
    std::optional<ClockWorldScope> clockWorld;
    std::optional<Session> session;
    std::optional<FramesRunningScope> framesRunning;
    int status = kExitOk;
};

// Makes the run up to its first frame; false, with the line said, when it cannot start.
bool StartRun(Run& run, const GameSetup& setup) {
    const AppConfig& config = run.config;
    Log::SetTracing(true);

    // (An unseeded run's seed from the steady clock: the system's may read anything, past 2262 too.)
    const std::uint64_t seed = config.seed ? static_cast<std::uint64_t>(*config.seed)
                                           : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    RandomKeys::Seed(seed * 0x9E3779B97F4A7C15ull + 1);
    std::optional<std::chrono::system_clock::time_point> clockStart = config.clockStart;
    // A run set to a moment reads the clock from there, advancing with the frames. A seeded
    // run replays the same: the wall clock the game reads starts at a fixed moment (derived
    // from the seed) and advances with the frames.
    if (!clockStart && config.seed)
        clockStart = std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)) +
                     std::chrono::milliseconds(seed % 1000);
    if (clockStart) Clock::SetFixed(*clockStart, ClockWorldSeconds);

    if (!config.script.empty()) {
        std::string error;
        run.script = PlayScript::Load(config.script, error, clockStart);
        if (!run.script) {
            Log::Error(error);
            return false;
        }
    }

    // The main scene is the assets folder's: a program copied away from both its install and
    // its source tree says which folder it found missing, in one line, before anything is made.
    std::error_code missing;
    if (config.scene.empty() && !std::filesystem::is_directory(Resources::AssetsRoot(), missing)) {
        Log::Error("No assets folder at " + Resources::AssetsRoot().string() +
                   " (an install has it in share/bobbin/assets beside bin/; BOBBIN_ASSETS_DIR names another)");
        return false;
    }

    // One game per data folder, held to the end of the run (the kernel lets it go with the
    // process), and taken before anything there is read, cleaned up or written; after the
    // script is read, so a refused script has not made the folder.
    std::string lockError;
    std::optional<DataFolderLock> lock = DataFolderLock::Take(DataFolder::Path(), lockError);
    if (!lock) {
        Log::Error(lockError);
        return false;
    }
    run.lock = std::move(lock);

    const std::filesystem::path layers = Resources::AssetsRoot() / "layers.json";
    if (std::filesystem::exists(layers) && !Layers::LoadNames(layers)) return false;

    // Saves that a kill cut short leave their hidden temporary files behind.
    if (int stale = RemoveStaleTempFiles(DataFolder::Path()))
        Log::Info("Removed " + std::to_string(stale) + " temporary files of saves that never finished");
    Preferences::Shared();  // read once, on this first use
    Publisher::Reset();

    std::unique_ptr<Window>& window = run.window;
    if (!config.headless && !OpenWindow(config, run.script.has_value(), window)) return false;
    // Trace lines are for headless and scripted runs (and a page that asks for them).
    if (window && !run.script && !Browser::TraceAsked()) Log::SetTracing(false);
    if (!window && !config.screenshot.empty())
        Log::Info("A screenshot needs a window: " + config.screenshot + " is not written");
    if (!window && !config.record.empty())
        Log::Info("A recording needs a window: " + config.record + " is not written");

    World& world = run.world.emplace();
    // The seed decides the game's own stream; worlds that tools make beside it have theirs.
    world.RandomState().Seed(static_cast<std::uint32_t>(seed));
    run.clockWorld.emplace(world);
    world.Time().fixedDeltaTime = 0.02f;
    SetUpGameWorld(world);
    if (window) window->Attach(world);
    world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    if (setup) setup(world);

    const std::string scene =
        config.scene.empty() ? (Resources::AssetsRoot() / "scenes" / "Main.json").string() : config.scene;
    run.session.emplace(run.config, world, window.get());
    if (!world.LoadMainScene(scene)) return false;

    run.framesRunning.emplace();
    return true;
}

// The run's last steps once its frames are over: its status (a failed last save makes it
// 1), the window's word on what it did not write, and the quick end of EndOfRun (not in
// the browser, where the page stays).
int FinishRun(Run& run, int status) {
    const int end = status == kExitOk ? SaveStatus() : status;
    if (run.window) run.window->End();
    return Browser::kInBrowser ? end : EndOfRun(end);
}

// The run once the saves are there: started, then played to its end.
void PlayRun(const std::shared_ptr<Run>& run, const GameSetup& setup) {
    if (!StartRun(*run, setup)) {
        run->status = kExitRefused;
        return;
    }
    if (run->script) {
        run->status = FinishRun(*run, run->session->RunScript(*run->script));
        return;
    }
    Browser::OnPlaceAsked([run](const std::string& name) { return run->session->PlaceOf(name); });
    // Played until the player ends it; in the browser this returns at the first frame
    // and the run (with `run`) goes on in the page.
    Browser::RunFrames([run] { return run->session->FrameUnlessQuit(); },
                       [run] { run->status = FinishRun(*run, run->world->QuitStatus()); });
}

}  // namespace

int RunApp(const AppConfig& config, const GameSetup& setup) {
    CatchQuitSignals();
    auto run = std::make_shared<Run>(config);
    if (!config.dataDir.empty()) DataFolder::SetOverride(config.dataDir);
    // On the desktop the run is played before this returns; in a web page it starts once
    // the browser's storage has given back the data folder, after this has returned.
    Browser::LoadSaves(DataFolder::Path(), [run, setup] { PlayRun(run, setup); });
    return run->status;
}

}  // namespace engine
