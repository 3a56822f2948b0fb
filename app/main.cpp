// bobbin: the game. Opens a portrait window and plays; --headless plays
// without one (for scripts and tests).
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/app/app.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/clock.hpp"
#include "game/flow/autopilot.hpp"
#include "game/game_setup.hpp"
#include "game/runner/runner_autopilot.hpp"

// Turns the command line into an engine::AppConfig and passes it to engine::RunApp, whose result
// becomes the exit status. CLI11 checks single values and which options go together. The checks
// that need several values at once, such as the recording's length and what ends a headless run,
// come after the parse; each prints to stderr and returns kExitUsage. The game's components are
// registered before RunApp starts, and a bot joins the world through the callback RunApp is given.
int main(int argc, char** argv) {
    CLI::App cli{"Bobbin: cut every rope with the scissor of its colour."};
    cli.set_version_flag("--version", std::string("bobbin ") + BOBBIN_VERSION);

    // The options are bound to these variables by reference and cli.parse fills them in, so they
    // hold only defaults until then. An option that is not given leaves its default alone.
    engine::AppConfig config;
    bool windowed = false;
    // Optional, so that --seed 0 differs from no seed at all.
    std::optional<int> seed;
    cli.add_option("--data-dir", config.dataDir, "Folder for the save file and settings (default: $XDG_DATA_HOME/bobbin)");
    cli.add_flag("--windowed", windowed, "Play in a window (the default)");
    cli.add_flag("--fullscreen", config.fullscreen, "Play full screen");
    cli.add_flag("--headless", config.headless, "Play without a window, on a fixed frame time");
    cli.add_option("--seed", seed, "Seed of the shared random generator");
    std::string clock;
    cli.add_option("--clock", clock, "Start the game's wall clock at this UTC time, e.g. 2026-12-24T10:00:00Z");
    cli.add_option("--scene", config.scene, "Play another scene file as the main scene")->check(CLI::ExistingFile);
    cli.add_option("--script", config.script,
                   "Run a play script (wait, frames, tap, tapxy, drag, key, type, clock, reload, quit)")
        ->check(CLI::ExistingFile);
    auto* shot = cli.add_option("--screenshot", config.screenshot, "Write the frame at --at seconds to this PNG");
    cli.add_option("--at", config.screenshotAt, "Game time of the screenshot, in seconds")->needs(shot);
    auto* record = cli.add_option("--record", config.record,
                                  "Write the frames from --from to --to seconds to this animated PNG (APNG)");
    cli.add_option("--from", config.recordFrom, "Game time of the recording's first frame, in seconds")
        ->check(CLI::Range(0.0, 36000.0))
        ->needs(record);
    auto* to = cli.add_option("--to", config.recordTo, "Game time of its last frame, in seconds, at most 60 after --from")
                   ->check(CLI::Range(0.0, 36000.0))
                   ->needs(record);
    // With the needs above this ties the pair both ways: --record and --to are refused without
    // each other, while --from may be left out.
    record->needs(to);
    cli.add_option("--fps", config.recordFps, "Frames of the recording a second (1 to 60, default 12)")
        ->check(CLI::Range(1, 60))
        ->needs(record);
    cli.add_option("--record-shrink", config.recordShrink,
                   "Each side of the recording's frames divided by this (1 to 8, default 1)")
        ->check(CLI::Range(1, 8))
        ->needs(record);
    int autoplay = 0;
    cli.add_option("--autoplay", autoplay, "A bot plays the next N levels from the save, as a player would")
        ->check(CLI::PositiveNumber)
        ->excludes("--script");
    bool autoplayRun = false;
    cli.add_flag("--autoplay-run", autoplayRun,
                 "A bot runs the runner stage (or the --scene given) to the finish, steering as a player would")
        ->excludes("--script")
        ->excludes("--autoplay");
    // Set down here because excludes looks the other option up by name, and --fullscreen is added
    // after --windowed.
    cli.get_option("--windowed")->excludes("--fullscreen");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        // Called to print the message; CLI11's own code is dropped, so each parse error ends with
        // the same status.
        cli.exit(e);
        return engine::kExitUsage;
    }
    config.seed = seed;
    // Both conditions are stated as wanted and then negated, so a NaN, which fails every
    // comparison, is refused too. With --from 10, --to 70 passes at exactly 60 seconds; 9 and 71
    // do not.
    if (!config.record.empty() && !(config.recordTo >= config.recordFrom && config.recordTo - config.recordFrom <= 60.0)) {
        std::fprintf(stderr, "--to %g: expected a time from --from (%g) to 60 seconds after it\n", config.recordTo,
                     config.recordFrom);
        return engine::kExitUsage;
    }
    // The count catches --clock given with an empty value, which would otherwise pass for no
    // --clock.
    if (!clock.empty() || cli.count("--clock")) {
        bool outsideRange = false;
        config.clockStart = engine::Clock::ParseUtc(clock, &outsideRange);
        if (!config.clockStart && outsideRange) {
            std::fprintf(stderr, "--clock %s: outside the times the game reads, %s\n", clock.c_str(),
                         engine::Clock::kRangeText);
            return engine::kExitUsage;
        }
        if (!config.clockStart) {
            std::fprintf(stderr, "--clock %s: expected a UTC time written YYYY-MM-DDTHH:MM:SSZ, e.g. "
                                 "2026-12-24T10:00:00Z\n", clock.c_str());
            return engine::kExitUsage;
        }
    }
    // No rule keeps --windowed and --headless apart, so the window wins here. This must precede
    // the headless check: --headless --windowed without a script is then accepted.
    if (windowed) config.headless = false;
    config.endsByItself = autoplay > 0 || autoplayRun;
    if (config.headless && config.script.empty() && !config.endsByItself) {
        // Without a window nobody can close it: a headless run needs something that ends it.
        std::fprintf(stderr, "--headless needs --script FILE, --autoplay N or --autoplay-run: nothing else ends a run "
                             "without a window\n");
        return engine::kExitUsage;
    }
    if (autoplayRun && config.scene.empty())
        config.scene = (engine::Resources::AssetsRoot() / "scenes" / "Runner.json").string();

    game::RegisterGameComponents();
    // Captured by value, so the callback does not depend on main's locals. The two options exclude
    // each other, so at most one bot is added.
    return engine::RunApp(config, [autoplay, autoplayRun](engine::World& world) {
        if (autoplay > 0) world.AddSystem<Autopilot>(autoplay);
        if (autoplayRun) world.AddSystem<RunnerAutopilot>();
    });
}
