// The browser build's figures (build-web/, made by scripts/web), side by side with their
// baselines in one run. bench/web_figures.js does the browser's part: it serves build-web/
// on 127.0.0.1 and drives Debian's headless Chromium (WebGL 2 on SwiftShader) through
// playwright-core, started once and asked per iteration; these read its answers.
//
//   BM_WebDownload        what a player's browser downloads: the page and every file it
//       fetches beside it (bobbin.js, bobbin.wasm, bobbin.data, ...), compressed as a server
//       would send them. totalMB is brotli (quality 11), gzipMB gzip -9, rawMB as built;
//       wasmMB, dataMB and jsKB the parts, brotli'ed. Target: totalMB <= 4.
//   BM_WebFirstFrame      from the start of the page's navigation to its first frame (the
//       console line the game writes right after its first swap), in a fresh browser context
//       each time (nothing cached), and in the same iteration the baseline, bareMs: a bare
//       SDL2 page built by the same toolchain (bench/bare_web.cpp, build-web/bare/) that
//       makes a WebGL 2 context, clears and swaps once. ratio: the one over the other
//       (target < 2).
//   BM_WebPlayedFrame     the median frame of level 1 in play in the page (played by touch
//       from a first start: the calendar's cross, Tap to Start, the scissor): the work of
//       Emscripten's frame callback on the page's main thread, the game's frame with its
//       drawing handed to WebGL (SwiftShader draws it in the browser's GPU process, not
//       counted). meanMs, slowestMs and frames beside it. Its native counterpart is
//       BM_RenderFrameLevel1InPlay (bench/render_frame.cpp), measured the same way; run
//       the two together on Xvfb for the pair:
//         xvfb-run -a build/bobbin_bench --benchmark_filter='Web|Level1InPlay'
//
// Without build-web/, Chromium, node or playwright-core they are skipped with the reason.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/resources.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Where a program is found on PATH; empty when it is not.
fs::path OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const fs::path candidate =
            fs::path(folders.substr(start, end == std::string::npos ? std::string::npos : end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// bench/web_figures.js, started once for the whole program and asked a line at a time.
class BrowserFigures {
public:
    static BrowserFigures& Shared() {
        static BrowserFigures figures;
        return figures;
    }
    const std::string& Why() const { return _why; }
    bool Running() const { return _pid > 0; }

    // The answer to `command` (one line of JSON); an object with "error" when there is none.
    nlohmann::json Ask(const std::string& command) {
        if (!Running()) return {{"error", _why}};
        const std::string line = command + "\n";
        if (write(_to, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {{"error", "the driver has gone"}};
        char* text = nullptr;
        std::size_t capacity = 0;
        const bool got = getline(&text, &capacity, _from) >= 0;
        nlohmann::json answer = got ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
        std::free(text);
        if (!got || answer.is_discarded() || !answer.is_object()) return {{"error", "the driver gave no answer"}};
        return answer;
    }

    ~BrowserFigures() {
        if (!Running()) return;
        const std::string quit = "quit\n";
        [[maybe_unused]] const ssize_t written = write(_to, quit.data(), quit.size());  // it answers nothing
        close(_to);
        std::fclose(_from);
        waitpid(_pid, nullptr, 0);
    }

private:
    BrowserFigures() {
        const fs::path source = engine::Resources::AssetsRoot().parent_path();
        const fs::path web = source / "build-web";
        const char* cache = std::getenv("BOBBIN_WEB_CACHE");
        const char* xdgCache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        const fs::path webCache = cache && *cache ? fs::path(cache)
                                  : xdgCache && *xdgCache ? fs::path(xdgCache) / "bobbin-web"
                                                          : fs::path(home ? home : "/") / ".cache" / "bobbin-web";
        const fs::path playwright = webCache / "node" / "node_modules" / "playwright-core";
        const char* chosen = std::getenv("BOBBIN_CHROMIUM");
        const fs::path chromium = chosen && *chosen ? fs::path(chosen) : OnPath("chromium");
        const fs::path node = OnPath("node");
        if (!fs::exists(web / "bobbin.wasm") || !fs::exists(web / "bare" / "bobbin_bare_web.wasm"))
            _why = web.string() + " is not built (scripts/web)";
        else if (chromium.empty())
            _why = "no chromium (bash scripts/deps.sh web)";
        else if (node.empty())
            _why = "no node (bash scripts/deps.sh web)";
        else if (!fs::exists(playwright))
            _why = "no playwright-core in " + playwright.string() + " (scripts/web installs it)";
        if (!_why.empty()) return;

        int to[2], from[2];
        if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) {
            _why = "no pipes for the driver";
            return;
        }
        std::vector<std::string> words{node.string(), (source / "bench" / "web_figures.js").string(), playwright.string(),
                                       chromium.string(), web.string()};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from[1], 1);
        const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to[0]);
        close(from[1]);
        if (spawned != 0) {
            close(to[1]);
            close(from[0]);
            _pid = 0;
            _why = "could not start node";
            return;
        }
        _to = to[1];
        _from = fdopen(from[0], "r");
        signal(SIGPIPE, SIG_IGN);  // a driver that died is an answer missing, not the end of the benchmarks
    }

    pid_t _pid = 0;
    int _to = -1;
    FILE* _from = nullptr;
    std::string _why;
};

// The driver's answer, or null with the benchmark skipped with its error.
nlohmann::json Asked(benchmark::State& state, const std::string& command) {
    nlohmann::json answer = BrowserFigures::Shared().Ask(command);
    if (answer.contains("error")) {
        state.SkipWithError((command + ": " + answer["error"].get<std::string>()).c_str());
        return nullptr;
    }
    return answer;
}

void BM_WebDownload(benchmark::State& state) {
    nlohmann::json sizes;
    for (auto _ : state) {
        sizes = Asked(state, "sizes");
        if (sizes.is_null()) return;
    }
    constexpr double kMB = 1024.0 * 1024.0;
    const nlohmann::json& files = sizes["files"];
    const auto part = [&](const char* name) { return files.contains(name) ? files[name]["brotli"].get<double>() : 0.0; };
    state.counters["totalMB"] = sizes["brotli"].get<double>() / kMB;
    state.counters["gzipMB"] = sizes["gzip"].get<double>() / kMB;
    state.counters["rawMB"] = sizes["raw"].get<double>() / kMB;
    state.counters["wasmMB"] = part("bobbin.wasm") / kMB;
    state.counters["dataMB"] = part("bobbin.data") / kMB;
    state.counters["jsKB"] = part("bobbin.js") / 1024.0;
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_WebDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WebFirstFrame(benchmark::State& state) {
    // The browser's own first start (its GPU process, SwiftShader's code) is paid once, untimed.
    if (Asked(state, "first-frame").is_null()) return;
    double game = 0.0, bare = 0.0;
    for (auto _ : state) {
        const nlohmann::json times = Asked(state, "first-frame");
        if (times.is_null()) return;
        state.SetIterationTime(times["gameMs"].get<double>() * 1e-3);
        game += times["gameMs"].get<double>();
        bare += times["bareMs"].get<double>();
    }
    if (bare <= 0.0) return;
    using benchmark::Counter;
    state.counters["bareMs"] = Counter(bare, Counter::kAvgIterations);
    state.counters["ratio"] = game / bare;
}
BENCHMARK(BM_WebFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WebPlayedFrame(benchmark::State& state) {
    double mean = 0.0, slowest = 0.0, frames = 0.0;
    for (auto _ : state) {
        const nlohmann::json played = Asked(state, "played-frame");
        if (played.is_null()) return;
        state.SetIterationTime(played["medianMs"].get<double>() * 1e-3);
        mean += played["meanMs"].get<double>();
        slowest += played["slowestMs"].get<double>();
        frames += played["frames"].get<double>();
    }
    using benchmark::Counter;
    state.counters["meanMs"] = Counter(mean, Counter::kAvgIterations);
    state.counters["slowestMs"] = Counter(slowest, Counter::kAvgIterations);
    state.counters["frames"] = Counter(frames, Counter::kAvgIterations);
}
// One play a run (some seconds of the browser); --benchmark_repetitions for more.
BENCHMARK(BM_WebPlayedFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
