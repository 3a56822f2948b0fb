#include "engine/app/window.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/gl_api.hpp"
#include <SDL.h>

#include "engine/app/window_events.hpp"
#include "engine/app/window_place.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/device_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

namespace {

// Without vsync and with an unlimited target frame rate, frames still wait for this rate.
constexpr int kFallbackFrameRate = 60;
// A real-time frame never advances the world by more than this (a debugger stop, a dragged
// window). A page may run on a slow phone, or on a software GL, at a few frames a second for
// long stretches: there the game slows down below 15 frames a second rather than letting a
// runner at full speed step over the finish line's trigger (0.6 units deep) in one frame.
constexpr float kLongestFrame = Browser::kInBrowser ? 1.0f / 15.0f : 0.25f;

// Draws the world in its frame's render phase through the window's renderer.
class RenderPhase : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Render; }
    explicit RenderPhase(GlRenderer& renderer) : _renderer(renderer) {}
    void Render(World& world) override { _renderer.Draw(world); }

private:
    GlRenderer& _renderer;
};

// Driver names as SDL compares them: case aside.
bool SameDriver(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return SDL_tolower(x) == SDL_tolower(y); });
}

// SDL's video drivers whose windows nobody sees. With no display to be had SDL falls back on
// "offscreen" by itself, and a run there would go on for ever, invisible.
bool ShowsNothing(std::string_view driver) {
    return SameDriver(driver, "offscreen") || SameDriver(driver, "dummy") || SameDriver(driver, "evdev");
}

// Whether SDL_VIDEODRIVER names the driver: a comma-separated list, as SDL reads it.
bool AskedFor(std::string_view driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view asked = hint ? hint : "";
    for (std::size_t start = 0; start <= asked.size();) {
        const std::size_t comma = std::min(asked.find(',', start), asked.size());
        if (SameDriver(asked.substr(start, comma - start), driver)) return true;
        start = comma + 1;
    }
    return false;
}

// A display a player can see: SDL's video came up, and not on a driver that shows nothing
// unless the player asked for that one (an offscreen run that writes screenshots, say).
bool DisplayShown() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (!ShowsNothing(driver) || AskedFor(driver));
}

// The usable area of each display (the screen less its panels and docks), the primary first.
std::vector<WindowRect> UsableDisplays() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(i, &area) != 0 && SDL_GetDisplayBounds(i, &area) != 0) continue;
        if (area.w > 0 && area.h > 0) displays.push_back({area.x, area.y, area.w, area.h});
    }
    return displays;
}

// The game's icon (assets/icons/, drawn by scripts/app-icon) on the window, for the task bar
// and the window's title; a window without it still plays, with one warning.
constexpr const char* kWindowIcon = "icons/128x128.png";

void ShowIcon(SDL_Window* window) {
    std::string error;
    std::optional<ImagePixels> icon = LoadImageFile(Resources::AssetsRoot() / kWindowIcon, error);
    if (!icon) {
        Log::Warning("The window has no icon: " + error);
        return;
    }
    Capture::FlipRows(icon->pixels, icon->width, icon->height, 4);  // SDL counts rows from the top
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A screenshot time left at -1 becomes 0, which the first frame already meets. The shrink is at
// least 1 because picture sides are divided by it.
Window::Window(const AppConfig& config)
    : _scripted(!config.script.empty()),
      _fixedFrameTime(config.frameTime),
      _screenshot(config.screenshot),
      _screenshotAt(std::max(0.0, config.screenshotAt)),
      _record(config.record),
      _recordFrom(std::max(0.0, config.recordFrom)),
      _recordTo(config.recordTo),
      _recordShrink(std::max(1, config.recordShrink)),
      _recording(config.recordFps) {}

std::unique_ptr<Window> Window::Open(const AppConfig& config, std::string& whyNot) {
    // A click that brings the window to the front also plays, as a tap on a phone does.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!DisplayShown()) {
        whyNot = "No display";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window(config));
    std::optional<WindowRect> place;
    if (!Browser::kInBrowser) {
        const std::vector<WindowRect> displays = UsableDisplays();
        window->_placeRemembered = WindowPlace::Remembered(Preferences::Shared(), displays).has_value();
        place = WindowPlace::Choose(Preferences::Shared(), displays);
    }
    if (!window->_surface.Open(config.fullscreen, whyNot, place ? &*place : nullptr)) {
        window.reset();  // and SDL with it
        return nullptr;
    }
    window->_window = window->_surface.window;
    ShowIcon(window->_window);
    window->_vsync = window->_surface.vsync;
    auto noGl = [&] {
        window.reset();  // closes whatever was opened, and SDL
        whyNot = "No OpenGL 3.3 context";
        return nullptr;
    };

    std::string error;
    window->_renderer = GlRenderer::Create(error);
    if (!window->_renderer) {
        Log::Error(error);
        return noGl();
    }
    Capture::SetWindowOpen(true, true);  // the renderer's frame keeps the alpha the window has not
    if (place && !window->_placeRemembered) window->FitDecorations();
    window->UpdateScreenSize();
    window->TracePlace();
    return window;
}

void Window::End() {
    if (_ended) return;
    _ended = true;
    if (_renderer && !_screenshot.empty() && !_screenshotDone)
        Log::Warning("The run ended before " + std::to_string(_screenshotAt) + " s of game time: " + _screenshot +
                     " is not written");
    if (_renderer && !_record.empty() && !_recordDone)
        Log::Warning("The run ended before " + std::to_string(_recordTo) + " s of game time: " + _record +
                     " is not written");
}

Window::~Window() {
    Browser::OnPageHidden({});
    End();
    Capture::SetWindowOpen(false);
    _renderer.reset();  // its GPU objects go while their context is still current
    _surface.Close();
    SDL_Quit();
}

void Window::Attach(World& world) {
    world.AddSystem<RenderPhase>(*_renderer);
    // A page hidden or left is an app sent to the background: paused, which saves.
    Browser::OnPageHidden([this, &world](bool hidden) { SetPaused(world, hidden); });
    UpdateScreenSize();
    Log::Trace("edges " + std::string(EdgeTreatmentName(_renderer->Edges())) + ", GL renderer " + _renderer->GlName());
}

void Window::Frame(World& world) {
    Pace();
    PumpEvents(world);
    UpdateScreenSize();
    world.Step(FrameSeconds());
    FollowTextFocus(world);
    WriteScreenshots(world);
    SDL_GL_SwapWindow(_window);
    if (!_soundOpened) {
        Log::Trace("first frame presented");
        // The sound device takes a while to open: the first frame
        // is on the screen before it does; what plays meanwhile goes on through it.
        AudioSystem::Of(world).HandOverTo(DeviceBackend::Open());
        _soundOpened = true;
    }
    ScheduleNextFrame(world);
}

// Real time runs from one frame's start to the next, waiting included. The first frame has no
// predecessor and takes the fixed time; a scripted run takes it throughout, so its game time
// doesn't depend on the machine's speed. Otherwise a 2 s stall advances the world by only 0.25 s.
float Window::FrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    const bool first = !_started;
    const float real = first ? 0.0f : std::chrono::duration<float>(now - _lastFrameStart).count();
    _lastFrameStart = now;
    _started = true;
    if (_scripted) return _fixedFrameTime;
    if (first) return _fixedFrameTime;
    return std::clamp(real, 0.0f, kLongestFrame);
}

void Window::FollowTextFocus(const World& world) {
    const EventSystem* events = world.GetSystem<EventSystem>();
    const bool editing = events && events->FocusedField();
    if (editing == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (editing) SDL_StartTextInput();
    else SDL_StopTextInput();
    Browser::ShowKeyboard(editing);
}

void Window::WriteScreenshots(const World& world) {
    if (!_screenshot.empty() && !_screenshotDone && world.Time().time + 1e-6 >= _screenshotAt) {
        _screenshotDone = true;
        _renderer->BindFrameForReading(false);
        if (Capture::WriteBackBufferPng({.path = _screenshot})) Log::Info("Screenshot written to " + _screenshot);
    }
    for (const Capture::Shot& shot : Capture::TakeRequests()) {
        _renderer->BindFrameForReading(shot.alpha);
        if (Capture::WriteBackBufferPng(shot)) Log::Info("Screenshot written to " + shot.path);
    }
    RecordFrame(world);
}

void Window::RecordFrame(const World& world) {
    if (_record.empty() || _recordDone) return;
    const double now = world.Time().time + 1e-6;
    const double step = 1.0 / _recording.Fps();
    const int last = static_cast<int>(std::floor((_recordTo - _recordFrom) / step + 1e-6));  // the last frame's index
    if (now < _recordFrom + _recordNext * step) return;
    _renderer->BindFrameForReading(false);
    std::optional<ImagePixels> picture = Capture::BackBufferPicture({.path = _record, .shrink = _recordShrink});
    // Every frame due by now shows this picture: a game frame longer than a recorded one holds it.
    for (; _recordNext <= last && _recordFrom + _recordNext * step <= now; ++_recordNext) {
        if (!picture || !_recording.AddFrame(*picture, _record)) {
            _recordDone = true;  // its line said why; a recording with a hole in it is no recording
            return;
        }
    }
    if (_recordNext <= last) return;
    _recordDone = true;
    if (_recording.Write(_record))
        Log::Info("Recording written to " + _record + " (" + std::to_string(_recording.FrameCount()) + " frames, " +
                  std::to_string(_recording.Fps()) + " a second)");
}

void Window::ScheduleNextFrame(const World& world) {
    double period = FramePacer::PeriodFor(world.Time().targetFrameRate);
    if (period <= 0.0 && !_vsync) period = FramePacer::PeriodFor(kFallbackFrameRate);
    const double now = SteadySeconds();
    _nextFrameAt = now + _pacer.WaitAfterFrame(now, period);
}

void Window::Pace() {
    if (Browser::kInBrowser) return;  // the browser's animation callback paces the frames
    const double wait = _nextFrameAt - SteadySeconds();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// The screen is measured in drawable pixels, the window in points: 1080 pixels across 540 points
// give a scale of 2. A width of 0 points keeps the last scale and avoids dividing by zero.
void Window::UpdateScreenSize() {
    const glm::ivec2 drawable = DrawableSize();
    int points = 0, pointsHigh = 0;
    SDL_GetWindowSize(_window, &points, &pointsHigh);
    Screen::SetSize(drawable.x, drawable.y);
    if (points > 0) Screen::SetDpiScale(static_cast<float>(drawable.x) / static_cast<float>(points));
}

void Window::FitDecorations() {
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(_window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) return;
    if (borders.top <= 0 && borders.left <= 0 && borders.bottom <= 0 && borders.right <= 0) return;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) return;
    const WindowRect fit = WindowPlace::FitPortrait({area.x, area.y, area.w, area.h}, borders);
    SDL_SetWindowSize(_window, fit.width, fit.height);
    SDL_SetWindowPosition(_window, fit.x, fit.y);
}

void Window::TracePlace() const {
    WindowRect place;
    SDL_GetWindowPosition(_window, &place.x, &place.y);
    SDL_GetWindowSize(_window, &place.width, &place.height);
    Log::Trace("window " + std::to_string(place.width) + " x " + std::to_string(place.height) + " at " +
               std::to_string(place.x) + ", " + std::to_string(place.y) + (_placeRemembered ? ", as the player left it" : ""));
}

void Window::RememberPlace() const {
    if (Browser::kInBrowser || Fullscreen()) return;
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    WindowRect place;
    SDL_GetWindowPosition(_window, &place.x, &place.y);
    SDL_GetWindowSize(_window, &place.width, &place.height);
    WindowPlace::Remember(Preferences::Shared(), place);
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {width, height};
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so this is true in
// either kind of full screen.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::PumpEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) OnEvent(event, world);
    // The page's keyboard and back gesture (none on the desktop).
    for (const Browser::Typed& typed : Browser::TakeTyped()) {
        if (_scripted) continue;
        Input& input = Input::Of(world);
        if (typed.key.empty()) {
            input.QueueText(typed.text);
            continue;
        }
        input.QueueKey(typed.key, true);
        input.QueueKey(typed.key, false);
    }
}

void Window::OnEvent(const SDL_Event& event, World& world) {
    Input& input = Input::Of(world);
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(_window, &pointsWide, &pointsHigh);
    const glm::ivec2 points{pointsWide, pointsHigh}, drawable = DrawableSize();
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: _quitRequested = true; return;
        case SDL_KEYDOWN:
            // Escape is the phone's back button: a key like any other, whose meaning on each
            // screen (close the panel on top, go back, quit from the start screen) is the game's.
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_F11) SetFullscreen(!Fullscreen());
            break;
        default: break;
    }
    if (_scripted) return;  // the script alone plays a scripted run
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            const std::string name = WindowEvents::KeyName(event.key.keysym.sym);
            if (!name.empty()) input.QueueKey(name, event.type == SDL_KEYDOWN);
            return;
        }
        case SDL_TEXTINPUT: input.QueueText(event.text.text); return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 at = WindowEvents::WindowPointToScreen({event.button.x, event.button.y}, points, drawable);
            if (event.type == SDL_MOUSEBUTTONDOWN) input.QueuePointerPress(at);
            else input.QueuePointerRelease(at);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.QueuePointerMove(WindowEvents::WindowPointToScreen({event.motion.x, event.motion.y}, points, drawable));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the primary pointer until it lifts; other fingers are ignored.
            if (event.type == SDL_FINGERDOWN && _finger < 0) _finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (static_cast<std::int64_t>(event.tfinger.fingerId) != _finger) return;
            const glm::vec2 at = WindowEvents::TouchPointToScreen({event.tfinger.x, event.tfinger.y}, drawable);
            if (event.type == SDL_FINGERDOWN) input.QueuePointerPress(at);
            else if (event.type == SDL_FINGERMOTION) input.QueuePointerMove(at);
            else {
                input.QueuePointerRelease(at);
                _finger = -1;
            }
            return;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(world, true); return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: SetPaused(world, false); return;
                default: return;
            }
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(world, true); return;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(world, false); return;
        default: return;
    }
}

// Minimising can bring both a focus-lost and a minimised event; the comparison lets the world hear
// of the change once.
void Window::SetPaused(World& world, bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    world.SendApplicationPause(paused);
}

}  // namespace engine
