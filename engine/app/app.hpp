// The bobbin program: options, start-up, the frame loop (windowed or headless)
// and the end of a run.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

struct AppConfig {
    std::string dataDir;               // empty: the default data folder
    bool headless = false;
    bool fullscreen = false;
    std::optional<int> seed;
    std::optional<std::chrono::system_clock::time_point> clockStart;  // the wall clock's start (UTC); else real
                                                                      // time, or a fixed start when seeded
    std::string scene;                 // empty: assets/scenes/Main.json
    std::string script;                // headless play script
    bool endsByItself = false;         // something besides a script ends the run (a bot playing a set of levels)
    std::string screenshot;            // PNG to write at `screenshotAt` game seconds
    double screenshotAt = -1.0;
    std::string record;                // animated PNG of the frames from `recordFrom` to `recordTo` game seconds
    double recordFrom = 0.0;
    double recordTo = 0.0;
    int recordFps = 12;                // frames of the recording a second
    int recordShrink = 1;              // each side of its frames divided by this
    float frameTime = 1.0f / 60.0f;    // fixed frame time of headless and scripted runs
};

// What the game adds to a world before its main scene loads (components, systems).
using GameSetup = std::function<void(World&)>;

// Runs the program; returns the exit status (0 normal end, 1 refused file, failed script,
// or no window for a run that nothing else would end). In the browser it returns 0 once
// the first frame is due, and the frames go on from the page's animation callback. On the
// desktop a run that played its frames ends the process itself once it has saved, with
// that status, leaving the freeing of its world, GL and SDL to the process's end; a build
// under AddressSanitizer returns instead, having freed everything, for the leak checker.
int RunApp(const AppConfig& config, const GameSetup& setup);

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

}  // namespace engine
