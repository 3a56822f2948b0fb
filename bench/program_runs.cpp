// Whole program runs, as a player or a level author starts them: the wall time of one
// process from start to exit, start-up and every file it reads included. Each run is a
// fresh process, so nothing one run parsed or solved is there for the next.
//
//   bobbin --headless --seed 4 --autoplay 12     the bot plays the first twelve levels
//   bobbin-solve Level0 ... Level9                the solver searches ten levels
//   bobbin-solve Level0 ... LevelN                 ... every shipped level, on one core
//
// The programs are the ones built beside this benchmark.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/own_folder.hpp"
#include "engine/data/resources.hpp"

extern char** environ;

namespace {

std::filesystem::path BuiltProgram(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(name) : self.parent_path() / name;
}

// While alive, this process and the children it starts run on one core: the first one it
// may run on now (the one `taskset -c 3` gives it, say). The old set is back afterwards.
class OneCore {
public:
    OneCore() {
        CPU_ZERO(&_before);
        if (sched_getaffinity(0, sizeof _before, &_before) != 0) return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &_before)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                _pinned = sched_setaffinity(0, sizeof one, &one) == 0;
                return;
            }
    }
    ~OneCore() {
        if (_pinned) sched_setaffinity(0, sizeof _before, &_before);
    }
    bool Pinned() const { return _pinned; }

private:
    cpu_set_t _before;
    bool _pinned = false;
};

// Runs the program with its output thrown away; its exit status, or -1 when it could not run.
int RunQuietly(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Times one program run per iteration; a run that fails ends the benchmark with its command.
// `fresh` (untimed) removes what a run left that would change the next one.
void TimeRuns(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments,
              const std::function<void()>& fresh = [] {}) {
    const std::filesystem::path path = BuiltProgram(program);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((path.string() + " is not built").c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        const int status = RunQuietly(path, arguments);
        if (status != 0) {
            state.SkipWithError((program + " ended with status " + std::to_string(status)).c_str());
            return;
        }
    }
}

void BM_AutoplayTwelveLevels(benchmark::State& state) {
    // A new save each run, so the bot plays the same first twelve levels every time.
    const std::filesystem::path data = bench::OwnPath("autoplay");
    TimeRuns(state, "bobbin", {"--headless", "--seed", "4", "--autoplay", "12", "--data-dir", data.string()},
             [&] { std::filesystem::remove_all(data); });
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplayTwelveLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveLevel0ToLevel9(benchmark::State& state) {
    std::vector<std::string> levels;
    for (int i = 0; i < 10; ++i) levels.push_back("Level" + std::to_string(i));
    TimeRuns(state, "bobbin-solve", levels);
}
BENCHMARK(BM_SolveLevel0ToLevel9)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shipped level, Level0 up to the highest there is, on one core: the child the
// benchmark starts inherits a single core, so the solver's one thread never moves.
void BM_SolveEveryShippedLevel(benchmark::State& state) {
    std::vector<std::string> levels;
    const std::filesystem::path resources = engine::Resources::AssetsRoot() / "resources";
    while (std::filesystem::exists(resources / ("Level" + std::to_string(levels.size()) + ".json")))
        levels.push_back("Level" + std::to_string(levels.size()));
    if (levels.empty()) {
        state.SkipWithError(("no levels in " + resources.string()).c_str());
        return;
    }
    const OneCore core;
    if (!core.Pinned()) {
        state.SkipWithError("could not keep the solver on one core");
        return;
    }
    TimeRuns(state, "bobbin-solve", levels);
    state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
