// Start-up of the whole program, each run a fresh process as a player starts it:
//
//   BM_StartUpWindowedFirstFrame   bobbin --windowed, from its start to its first frame
//       presented (the trace line "# first frame presented" it writes right after the
//       swap, in a run that a one-frame play script drives), and in the same iteration
//       bobbin_bare_window, the baseline: a plain SDL2 window with a GL 3.3 core context,
//       no multisampling and no alpha, cleared and presented once. The time is the game's
//       first frame, bareMs the baseline's, ratio the one over the other (target < 1.5);
//       processMs and bareProcessMs are the whole processes, start to exit after that one
//       frame, processRatio the one over the other (target < 2); peakMB and barePeakMB are
//       the processes' peak resident memory (the kernel's ru_maxrss when they end, taken
//       by bobbin_rusage, which starts them from a small process of its own), peakRatio
//       the one over the other (target < 1.25). libraries and bareLibraries count the
//       shared libraries each loads, dlopen'ed ones (the GL driver's) included, from one
//       more run of each under the dynamic loader's own report (LD_DEBUG=files), outside
//       the timing; extraLibraries is the difference (target <= 10). In the same iteration
//       bobbin_bare_window --triangle, the same window drawing one triangle with the least
//       shader there is: the floor of any frame that draws anything (on a software
//       renderer its first draw brings in the shader compiler); triangleMs and
//       trianglePeakMB are its figures, triangleRatio and trianglePeakRatio the game's
//       over them.
//   BM_StartUpHeadlessOneFrameCpu  bobbin --headless with a one-frame script: the time is
//       the CPU the process used (user and system), wallMs its wall time, peakMB its peak
//       resident memory.
//
// Without a DISPLAY the windowed runs get an Xvfb server of their own, started once (as
// xvfb-run -a would, but outside the timing); without Xvfb they are skipped, saying so.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bench/own_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BuiltProgram(const std::string& name) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(name) : self.parent_path() / name;
}

// One finished run of a program.
struct Run {
    int status = -1;             // exit status; -1 when it did not run or was killed
    double markSeconds = -1.0;   // from the spawn to the marker line; -1 when it never came
    double wallSeconds = 0.0;    // from the spawn to its end
    double cpuSeconds = 0.0;     // user and system
    double peakMegabytes = 0.0;  // peak resident memory

    bool Presented() const { return status == 0 && markSeconds >= 0.0; }
};

// The environment with DISPLAY set to display (when it is not empty).
// (and LD_DEBUG=files when libraries are to be counted).
std::vector<std::string> EnvironmentWith(const std::string& display, bool countLibraries = false) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry; ++entry)
        if (display.empty() || std::strncmp(*entry, "DISPLAY=", 8) != 0) words.emplace_back(*entry);
    if (!display.empty()) words.push_back("DISPLAY=" + display);
    if (countLibraries) words.push_back("LD_DEBUG=files");
    return words;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs program with its standard output read line by line (its errors into errors),
// noting when a line starting with marker comes. It is started through bobbin_rusage,
// whose report gives its peak memory and CPU; a run without the report did not run.
Run RunWatched(const fs::path& program, std::vector<std::string> arguments, const std::string& marker,
               const std::string& display, const fs::path& errors = "/dev/null", bool countLibraries = false) {
    Run run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    const fs::path report = bench::OwnPath("usage");
    fs::remove(report);
    arguments.insert(arguments.begin(), {BuiltProgram("bobbin_rusage").string(), report.string(), program.string()});
    std::vector<std::string> environment = EnvironmentWith(display, countLibraries);
    std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    FILE* lines = fdopen(out[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (getline(&line, &capacity, lines) >= 0) {
        if (run.markSeconds < 0.0 && std::strncmp(line, marker.c_str(), marker.size()) == 0)
            run.markSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::free(line);
    std::fclose(lines);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    long peakKilobytes = 0;
    long long userMicros = 0, systemMicros = 0;
    std::ifstream usage(report);
    if (!(usage >> peakKilobytes >> userMicros >> systemMicros)) return run;
    fs::remove(report);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(userMicros + systemMicros) * 1e-6;
    run.peakMegabytes = static_cast<double>(peakKilobytes) / 1024.0;
    return run;
}

// The display the windowed runs use: $DISPLAY, or an Xvfb server started for this process
// and ended with it. Empty, with the reason in why, when there is none.
class Display {
public:
    static Display& Shared() {
        static Display display;
        return display;
    }
    const std::string& Name() const { return _name; }
    const std::string& Why() const { return _why; }

    ~Display() {
        if (_server <= 0) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }

private:
    Display() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            _name = display;
            return;
        }
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            _why = "no pipe for Xvfb";
            return;
        }
        std::vector<std::string> words{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv = Pointers(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&_server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            _server = 0;
            _why = "no DISPLAY and no Xvfb to start: install xvfb for the windowed start-up";
            return;
        }
        // Xvfb writes its display number once it takes connections.
        char number[32] = {};
        const ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        if (got <= 0) {
            _why = "Xvfb did not start";
            return;
        }
        _name = ":" + std::string(number, std::strcspn(number, "\n"));
    }

    pid_t _server = 0;
    std::string _name;
    std::string _why;
};

// A folder of this benchmark's own, for scripts and fresh data folders, until the program ends.
struct StartFolder : bench::OwnFolder {
    StartFolder() : OwnFolder("start") {
        std::ofstream(Path() / "one_frame.play") << "frames 1\n";
        std::ofstream(Path() / "one_frame_then_quit.play") << "frames 1\nquit\n";
    }
};

fs::path WorkFolder() {
    static const StartFolder folder;
    return folder.Path();
}

// The game's arguments for a run on a fresh data folder (removed first).
std::vector<std::string> GameArguments(const std::string& mode, const std::string& script) {
    const fs::path data = WorkFolder() / "data";
    fs::remove_all(data);
    return {mode, "--seed", "1", "--data-dir", data.string(), "--script", (WorkFolder() / script).string()};
}

fs::path ErrorsOf(const fs::path& program) { return WorkFolder() / (program.filename().string() + ".errors"); }

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line.empty() ? "(it wrote no error)" : line;
}

// A windowed run to its first frame; tried once more when the X server turned it away
// (a busy shared machine now and then refuses a connection), which says nothing of start-up.
Run Presented(const fs::path& program, const std::vector<std::string>& arguments, const std::string& marker,
              const std::string& display) {
    Run run = RunWatched(program, arguments, marker, display, ErrorsOf(program));
    if (!run.Presented()) run = RunWatched(program, arguments, marker, display, ErrorsOf(program));
    return run;
}

// The shared libraries a run of program loaded, counted from the dynamic loader's report:
// lines "PID: file=libX.so.1 [0];  needed by ..." (or "... dynamically loaded by ..."), of
// the process that first needs a library for the program itself (bobbin_rusage, which
// starts it, has a process and libraries of its own); -1 when the run did not present
// its frame.
int LibrariesLoaded(const fs::path& program, const std::vector<std::string>& arguments, const std::string& marker,
                    const std::string& display) {
    const fs::path report = WorkFolder() / (program.filename().string() + ".loaded");
    const Run run = RunWatched(program, arguments, marker, display, report, true);
    if (!run.Presented()) return -1;
    std::ifstream in(report);
    std::string line, pid;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':'), at = line.find("file=");
        if (colon == std::string::npos || at == std::string::npos) continue;
        const std::string linePid = line.substr(0, colon);
        if (pid.empty() && line.find("needed by " + program.string() + " [") != std::string::npos) pid = linePid;
        if (pid.empty() || linePid != pid) continue;
        const std::size_t end = line.find_first_of(" \t[", at);
        std::string name = line.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return static_cast<int>(names.size());
}

bool Built(benchmark::State& state, const fs::path& program) {
    for (const fs::path& needed : {program, BuiltProgram("bobbin_rusage")})
        if (!fs::exists(needed)) {
            state.SkipWithError((needed.string() + " is not built").c_str());
            return false;
        }
    return true;
}

void BM_StartUpWindowedFirstFrame(benchmark::State& state) {
    const fs::path game = BuiltProgram("bobbin"), bare = BuiltProgram("bobbin_bare_window");
    if (!Built(state, game) || !Built(state, bare)) return;
    const Display& display = Display::Shared();
    if (display.Name().empty()) {
        state.SkipWithError(display.Why().c_str());
        return;
    }
    const int libraries = LibrariesLoaded(game, GameArguments("--windowed", "one_frame_then_quit.play"),
                                          "# first frame presented", display.Name());
    const int bareLibraries = LibrariesLoaded(bare, {}, "presented", display.Name());
    double gameSeconds = 0.0, bareSeconds = 0.0, gameProcess = 0.0, bareProcess = 0.0, gamePeak = 0.0, barePeak = 0.0;
    double triangleSeconds = 0.0, trianglePeak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> arguments = GameArguments("--windowed", "one_frame_then_quit.play");
        state.ResumeTiming();
        const Run baseline = Presented(bare, {}, "presented", display.Name());
        const Run played = Presented(game, arguments, "# first frame presented", display.Name());
        const Run triangle = Presented(bare, {"--triangle"}, "presented", display.Name());
        if (!baseline.Presented() || !triangle.Presented()) {
            state.SkipWithError(("bobbin_bare_window presented no frame: " + FirstLine(ErrorsOf(bare))).c_str());
            return;
        }
        if (!played.Presented()) {
            state.SkipWithError(("bobbin presented no frame in a window: " + FirstLine(ErrorsOf(game))).c_str());
            return;
        }
        state.SetIterationTime(played.markSeconds);
        gameSeconds += played.markSeconds;
        bareSeconds += baseline.markSeconds;
        gameProcess += played.wallSeconds;
        bareProcess += baseline.wallSeconds;
        gamePeak += played.peakMegabytes;
        barePeak += baseline.peakMegabytes;
        triangleSeconds += triangle.markSeconds;
        trianglePeak += triangle.peakMegabytes;
    }
    if (bareSeconds <= 0.0 || barePeak <= 0.0) return;
    using benchmark::Counter;
    state.counters["bareMs"] = Counter(bareSeconds * 1e3, Counter::kAvgIterations);
    state.counters["ratio"] = gameSeconds / bareSeconds;
    state.counters["processMs"] = Counter(gameProcess * 1e3, Counter::kAvgIterations);
    state.counters["bareProcessMs"] = Counter(bareProcess * 1e3, Counter::kAvgIterations);
    state.counters["processRatio"] = gameProcess / bareProcess;
    if (libraries >= 0 && bareLibraries >= 0) {
        state.counters["libraries"] = libraries;
        state.counters["bareLibraries"] = bareLibraries;
        state.counters["extraLibraries"] = libraries - bareLibraries;
    }
    state.counters["peakMB"] = Counter(gamePeak, Counter::kAvgIterations);
    state.counters["barePeakMB"] = Counter(barePeak, Counter::kAvgIterations);
    state.counters["peakRatio"] = gamePeak / barePeak;
    state.counters["triangleMs"] = Counter(triangleSeconds * 1e3, Counter::kAvgIterations);
    state.counters["trianglePeakMB"] = Counter(trianglePeak, Counter::kAvgIterations);
    if (triangleSeconds > 0.0) state.counters["triangleRatio"] = gameSeconds / triangleSeconds;
    if (trianglePeak > 0.0) state.counters["trianglePeakRatio"] = gamePeak / trianglePeak;
}
BENCHMARK(BM_StartUpWindowedFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StartUpHeadlessOneFrameCpu(benchmark::State& state) {
    const fs::path game = BuiltProgram("bobbin");
    if (!Built(state, game)) return;
    double wall = 0.0, peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> arguments = GameArguments("--headless", "one_frame.play");
        state.ResumeTiming();
        const Run run = RunWatched(game, arguments, "# done frames 1", "");
        if (run.status != 0 || run.markSeconds < 0.0) {
            state.SkipWithError("bobbin --headless did not play its frame");
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        wall += run.wallSeconds;
        peak += run.peakMegabytes;
    }
    using benchmark::Counter;
    state.counters["wallMs"] = Counter(wall * 1e3, Counter::kAvgIterations);
    state.counters["peakMB"] = Counter(peak, Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpHeadlessOneFrameCpu)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
