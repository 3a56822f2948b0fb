// Window: the game's SDL2 window with its OpenGL 3.3 core context, and the
// windowed frame loop: one Frame() is
//   1. the window's events: pointer, touch, keys and text into Input (Escape too:
//      it is the phone's back button, and the game says what it means, as it does
//      for a page's back gesture); closing the window asks to quit; F11 switches full
//      screen; losing focus, being minimised or (a page) hidden pauses the app, coming
//      back resumes it; in a page, what is typed on the phone's keyboard comes in as text;
//   2. the screen size: the drawable's pixels (twice the window's points on a HiDPI display);
//   3. the world's frame, which draws through the GlRenderer in its render phase;
//      on real time, or on the fixed frame time when a play script drives the
//      run, so a scripted run looks the same every time;
//   4. the screenshots due: --screenshot at --at game seconds, and those game
//      code asked for (Capture::SaveFramePng, whole frames or parts of them, with
//      the frame's alpha when asked), and the frames of --record due, read before
//      the frame is shown (the recording is written once its last frame is in);
//   5. the swap to the screen (vsync when the display has it); after the first
//      one, the trace line "# first frame presented", then the sound device opens
//      and takes over the voices already playing.
// Before a frame starts it waits, if need be, so frames never come faster than the
// world's target frame rate (in the browser none: its animation callback paces the
// frames); the last frame of a run is not followed by a wait.
// When a world is attached the trace line "# edges fxaa, GL renderer llvmpipe (...)"
// says the renderer's edge treatment (none, fxaa or 4x) and the GL it draws with.
// A scripted run takes no pointer, key or focus events from the window (only
// closing it), so nothing the desktop does changes what it shows.
//
// The window opens at the largest portrait (9:16) size the display's usable area
// holds, or where the player left it (engine/app/window_place.hpp).
//
// The window must outlive the world it is attached to: the world's renderer
// and sound device go first, then the GL context and SDL.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/app.hpp"
#include "engine/app/frame_pacer.hpp"
#include "engine/app/gl_surface.hpp"
#include "engine/render/capture.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderer;
class World;

class Window {
public:
    // The window's size in points when it opens (a phone in portrait).
    static constexpr int kDefaultWidth = GlSurface::kDefaultWidth;
    static constexpr int kDefaultHeight = GlSurface::kDefaultHeight;

    // Opens the window and its GL context for a run. Null when there is no display
    // or no OpenGL 3.3 to be had, with `whyNot` set to "No display" or "No OpenGL 3.3
    // context"; the caller says what the run does instead. A video driver that shows
    // nothing (SDL's "offscreen", "dummy", "evdev") counts as no display unless
    // SDL_VIDEODRIVER asked for it.
    static std::unique_ptr<Window> Open(const AppConfig& config, std::string& whyNot);
    ~Window();  // says what End says, closes the GL context, the window and SDL
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gives a world its renderer and the screen's size (and, after the first frame, its
    // sound device); call it before the world's main scene loads.
    void Attach(World& world);
    // Runs one windowed frame (see the top of this file).
    void Frame(World& world);
    // True once the player closed the window.
    bool QuitRequested() const { return _quitRequested; }
    // Forgets the request (a page, which cannot end, saved and plays on).
    void CancelQuit() { _quitRequested = false; }
    // The run's end: says which --screenshot or --record file the run ended too early for (once).
    void End();

    // Keeps the window's size and place in the preferences for the next start (not while
    // it is full screen, nor in a browser, where the page decides).
    void RememberPlace() const;

    // Full screen (at the desktop's resolution) or back to the window.
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    // The drawable's size in pixels.
    glm::ivec2 DrawableSize() const;
    // Whether the display synchronises swaps with its refresh.
    bool HasVsync() const { return _vsync; }

private:
    explicit Window(const AppConfig& config);
    void PumpEvents(World& world);
    void OnEvent(const SDL_Event& event, World& world);
    void SetPaused(World& world, bool paused);
    void UpdateScreenSize();
    // Shrinks and moves a window opened at the fit so that its decorations fit too, once
    // the desktop says how large they are.
    void FitDecorations();
    // The trace line "# window 405 x 720 at 437, 0" (points), with ", as the player left it"
    // when it opened where the preferences said.
    void TracePlace() const;
    float FrameSeconds();
    void WriteScreenshots(const World& world);
    // Keeps SDL's text input on only while a text field has the focus: the system's
    // input method (and a phone's keyboard) comes up for the field and goes with it.
    void FollowTextFocus(const World& world);
    // After a frame: when the next may start. Before one: the wait until then.
    void ScheduleNextFrame(const World& world);
    void Pace();

    GlSurface _surface;
    SDL_Window* _window = nullptr;  // the surface's
    std::unique_ptr<GlRenderer> _renderer;
    FramePacer _pacer;
    double _nextFrameAt = 0.0;  // seconds on the steady clock
    bool _vsync = false;
    bool _ended = false;

    bool _scripted = false;
    float _fixedFrameTime = 1.0f / 60.0f;
    std::string _screenshot;
    double _screenshotAt = 0.0;
    bool _screenshotDone = false;

    // --record: the frames due from recordFrom to recordTo, one each 1 / fps game seconds.
    void RecordFrame(const World& world);
    std::string _record;
    double _recordFrom = 0.0, _recordTo = 0.0;
    int _recordShrink = 1;
    Capture::Animation _recording{12};
    int _recordNext = 0;         // the frame due next, counted from recordFrom
    bool _recordDone = false;

    bool _placeRemembered = false;  // opened at the player's own size and place
    bool _quitRequested = false;
    bool _paused = false;
    std::int64_t _finger = -1;  // the touch that is the primary pointer; -1 for none
    std::chrono::steady_clock::time_point _lastFrameStart{};
    bool _started = false;
    bool _soundOpened = false;
};

}  // namespace engine
