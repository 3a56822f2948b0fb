// The game in a GL window: what one frame of the busiest level (Level9 in the
// puzzle scene) costs the CPU with its drawing handed to the GL, what a frame of level 1
// in play costs the same way (the native side of BM_WebPlayedFrame, bench/web.cpp), and
// how long it takes from nothing to the first frame presented. They need a display:
//   xvfb-run -a build/bobbin_bench --benchmark_filter=Render
// and without one they are skipped, so the quick run under CTest still passes.
// The window is opened hidden, so a run on a desktop does not flash windows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>
#include <SDL.h>

#include "bench/own_folder.hpp"
#include "engine/app/game_world.hpp"
#include "engine/app/window.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// A hidden SDL window with the game's kind of context (GL 3.3 core, double
// buffered, 24-bit depth), its renderer made. The renderer goes before the context.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;

    // Null, with the reason in `error`, when there is no display or no GL 3.3.
    static std::unique_ptr<GlWindow> Open(std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return nullptr;
        }
        auto gl = std::make_unique<GlWindow>();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        gl->window = SDL_CreateWindow("Bobbin bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      Window::kDefaultWidth, Window::kDefaultHeight,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (gl->window) gl->context = SDL_GL_CreateContext(gl->window);
        if (!gl->context || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
            error = "no OpenGL 3.3 context";
            return nullptr;
        }
        SDL_GL_SetSwapInterval(0);  // timing the work, not the display's refresh
        gl->renderer = GlRenderer::Create(error);
        if (!gl->renderer) return nullptr;
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(gl->window, &width, &height);
        Screen::SetSize(width, height);
        return gl;
    }

    ~GlWindow() {
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Shows the frame and waits until the GL has finished it.
    void Present() {
        SDL_GL_SwapWindow(window);
        glFinish();
    }
};

// Draws the world in its frame's render phase, as the game's window does.
class RenderPhase : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Render; }
    explicit RenderPhase(GlRenderer& renderer) : _renderer(renderer) {}
    void Render(World& world) override { _renderer.Draw(world); }

private:
    GlRenderer& _renderer;
};

// The puzzle scene of the windowed tests with Level9 in it, written once into a folder of
// the program's own (with the data folder) until it ends; empty, with the reason in
// `error`, when the scene is missing.
std::string BusiestSceneFile(std::string& error) {
    static std::string file;
    if (!file.empty()) return file;
    const std::filesystem::path source = Resources::AssetsRoot().parent_path() / "tests" / "e2e" / "puzzle_scene.json";
    std::ifstream in(source);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        error = "cannot read " + source.string();
        return {};
    }
    for (nlohmann::json& object : scene["objects"])
        if (object.contains("template")) object["template"] = "Level9";
    static const bench::OwnFolder folder("render");
    const std::filesystem::path& dir = folder.Path();
    DataFolder::SetOverride(dir / "data");  // nothing the game saves lands in the player's folder
    std::ofstream(dir / "busiest_scene.json") << scene.dump(1);
    file = (dir / "busiest_scene.json").string();
    return file;
}

// A world made the way the program makes it, drawing through `renderer`, with the
// busiest level loaded; false, with the reason in `error`, when it does not load.
bool LoadBusiestLevel(World& world, GlRenderer& renderer, std::string& error) {
    const std::string scene = BusiestSceneFile(error);
    if (scene.empty()) return false;
    game::RegisterGameComponents();
    Layers::LoadNames(Resources::AssetsRoot() / "layers.json");
    world.Time().fixedDeltaTime = 0.02f;
    SetUpGameWorld(world);  // silent: the benchmark opens no sound device
    world.AddSystem<RenderPhase>(renderer);
    world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    if (!world.LoadMainScene(scene)) {
        error = "cannot load " + scene;
        return false;
    }
    return true;
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// A window for a frame benchmark, or nothing with the benchmark skipped saying why.
std::unique_ptr<GlWindow> WindowOrSkip(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("needs a display");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<GlWindow> gl = GlWindow::Open(error);
    if (!gl) state.SkipWithError(error.c_str());
    return gl;
}

// One frame of Level9 once it has settled: the world's frame with its drawing
// submitted to the GL. The swap and the wait for the GL's rasteriser are left out.
void BM_RenderFrameBusiestLevel(benchmark::State& state) {
    std::unique_ptr<GlWindow> gl = WindowOrSkip(state);
    if (!gl) return;
    {
        World world;
        std::string error;
        if (!LoadBusiestLevel(world, *gl->renderer, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 90; ++i) {  // past the pieces' bounce in
            world.Step(kFrameTime);
            gl->Present();
        }
        for (auto _ : state) {
            world.Step(kFrameTime);
            state.PauseTiming();
            gl->Present();
            state.ResumeTiming();
        }
        const GlRenderer::Stats& drawn = gl->renderer->LastFrame();
        state.counters["meshDraws"] = drawn.meshDraws;
        state.counters["triangles"] = drawn.triangles;
    }
}
BENCHMARK(BM_RenderFrameBusiestLevel)->Unit(benchmark::kMillisecond);

const World* g_clockWorld = nullptr;
double ClockWorldSeconds() { return g_clockWorld ? g_clockWorld->Time().unscaledTime : 0.0; }

// Whether the level on the board is being played (not its start screen or win screen).
bool Playing(World& world) {
    ActiveWorld inUse(world);
    const GameManager* manager = GameManager::Instance.Get();
    return manager && manager->CurrentState && manager->CurrentState->GetName() == "GameInProgress";
}

// Level 1 of a first start in the main scene, played by the bot as a player would (the
// calendar's cross, the start button, the scissor once the board is at rest), drawn in the
// window: the median of its frames in play (state GameInProgress), each the world's frame
// with its drawing submitted to the GL, the swap and the GL's rasterising left out, as the
// page's frame callback is timed in BM_WebPlayedFrame. A seeded run on a fresh data folder,
// as `bobbin --seed 1` plays it.
void BM_RenderFrameLevel1InPlay(benchmark::State& state) {
    std::unique_ptr<GlWindow> gl = WindowOrSkip(state);
    if (!gl) return;
    game::RegisterGameComponents();
    Layers::LoadNames(Resources::AssetsRoot() / "layers.json");
    static const bench::OwnFolder folder("level1");
    const std::filesystem::path data = folder.Path() / "data";
    std::vector<double> inPlay;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        DataFolder::SetOverride(data);
        Preferences::Shared().DeleteAll();
        Preferences::Shared().Load();
        Publisher::Reset();
        RandomKeys::Seed(1 * 0x9E3779B97F4A7C15ull + 1);
        {
            World world;
            g_clockWorld = &world;
            Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)) +
                                std::chrono::milliseconds(1),
                            ClockWorldSeconds);
            world.RandomState().Seed(1);
            world.Time().fixedDeltaTime = 0.02f;
            SetUpGameWorld(world);
            world.AddSystem<RenderPhase>(*gl->renderer);
            world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
            world.AddSystem<Autopilot>(1);
            const std::string scene = (Resources::AssetsRoot() / "scenes" / "Main.json").string();
            if (!world.LoadMainScene(scene)) {
                state.SkipWithError(("cannot load " + scene).c_str());
                return;
            }
            std::vector<double> frames;
            for (int frame = 0; frame < 3600 && !world.QuitRequested(); ++frame) {
                const bool playing = Playing(world);
                const auto start = std::chrono::steady_clock::now();
                world.Step(kFrameTime);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (playing) frames.push_back(seconds);
                gl->Present();
            }
            g_clockWorld = nullptr;
            std::sort(frames.begin(), frames.end());
            state.SetIterationTime(frames.empty() ? 1e-9 : frames[frames.size() / 2]);
            inPlay.insert(inPlay.end(), frames.begin(), frames.end());
        }
        Clock::UseRealTime();
        DataFolder::ClearOverride();
        state.ResumeTiming();
    }
    if (inPlay.empty()) {
        state.SkipWithError("level 1 was never in play");
        return;
    }
    std::sort(inPlay.begin(), inPlay.end());
    double sum = 0.0;
    for (double seconds : inPlay) sum += seconds;
    state.counters["medianMs"] = inPlay[inPlay.size() / 2] * 1e3;
    state.counters["meanMs"] = sum * 1e3 / static_cast<double>(inPlay.size());
    state.counters["slowestMs"] = inPlay.back() * 1e3;
    state.counters["frames"] = static_cast<double>(inPlay.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderFrameLevel1InPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// From nothing to the first frame of Level9 on the screen: the window and its
// context, the renderer's shaders, the world and its scene, one frame drawn and presented.
void BM_RenderStartToFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("needs a display");
        return;
    }
    std::string error;
    if (BusiestSceneFile(error).empty()) {  // written once, not part of a start
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<GlWindow> gl = GlWindow::Open(error);
        if (!gl) {
            state.SkipWithError(error.c_str());
            return;
        }
        {
            World world;
            if (!LoadBusiestLevel(world, *gl->renderer, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            world.Step(kFrameTime);
            gl->Present();
            state.PauseTiming();  // closing down is not part of starting
        }
        gl.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
