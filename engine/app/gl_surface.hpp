// GlSurface: the game's SDL2 window with its OpenGL 3.3 core context made
// current: portrait, resizable, HiDPI-aware, double buffered, vsync when the
// display has it, and otherwise plain: one sample a pixel, no alpha channel and
// no depth buffer. The renderer draws into a frame of its own, with the depth,
// alpha and edge treatment the GL suits (see engine/render/frame_target.hpp),
// (in the browser the context is OpenGL ES 3.0, WebGL 2, on the page's canvas),
// so the window costs no more than any window; a multisampled one costs a
// software GL more than the rest of the first frame. It needs SDL's video to be
// initialised, and nothing of the engine, so the bare-window benchmark opens its
// window exactly the way the game does.
#pragma once

#include <string>

#include "engine/app/window_place.hpp"

struct SDL_Window;

namespace engine {

struct GlSurface {
    // The window's size in points when it opens (a phone in portrait).
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool vsync = false;

    // Opens the window (at `place`, or centred at the default size) and makes its context
    // current; false, with `whyNot` set to "No OpenGL 3.3 context", when it gives no GL 3.3
    // core context (whatever was opened is closed again).
    bool Open(bool fullscreen, std::string& whyNot, const WindowRect* place = nullptr);
    // Deletes the context and closes the window (SDL itself stays up).
    void Close();
};

}  // namespace engine
