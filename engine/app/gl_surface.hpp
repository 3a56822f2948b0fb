// GlSurface: the game's SDL2 window with its OpenGL 3.3 core context made
// current: portrait, resizable, HiDPI-aware, double buffered with a 24-bit
// depth buffer, 4x multisampled when the display has it, vsync when it has
// that, and an alpha channel in its frames when it has that (for see-through
// captures; a frame cleared opaque stays opaque on the screen). In the browser the
// context is OpenGL ES 3.0 (WebGL 2) instead, on the page's canvas. It needs SDL's
// video to be initialised, and nothing of the engine, so the bare-window
// benchmark opens its window exactly the way the game does.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

struct GlSurface {
    // The window's size in points when it opens (a phone in portrait).
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool vsync = false;
    int samples = 0;  // multisampling of the back buffer; 0 for none
    int alphaBits = 0;  // the back buffer's alpha channel; 0 for none

    // Opens the window and makes its context current; false, with `whyNot` set to
    // "No OpenGL 3.3 context", when neither pixel format gives a GL 3.3 core context
    // (whatever was opened is closed again).
    bool Open(bool fullscreen, std::string& whyNot);
    // Deletes the context and closes the window (SDL itself stays up).
    void Close();
};

}  // namespace engine
