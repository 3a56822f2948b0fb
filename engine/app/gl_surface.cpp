/*
 * Sets SDL's GL attributes, creates the window, then its context, and undoes a partial opening
 * through the same Close that ends a normal run.
 */
#include "engine/app/gl_surface.hpp"

#include "engine/render/gl_api.hpp"
#include <SDL.h>

namespace engine {

namespace {

// A plain window with a GL 3.3 core context's pixel format (OpenGL ES 3.0 in the browser).
SDL_Window* CreateGlWindow(bool fullscreen, const WindowRect* place) {
    // SDL's attributes are global and read at window and context creation, so they are set first,
    // from defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GlApi::kEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, GlApi::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // With high DPI the drawable can exceed the size in points: 540 points at scale 2 are 1080
    // pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (place) return SDL_CreateWindow("Bobbin", place->x, place->y, place->width, place->height, flags);
    return SDL_CreateWindow("Bobbin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, GlSurface::kDefaultWidth,
                            GlSurface::kDefaultHeight, flags);
}

}  // namespace

bool GlSurface::Open(bool fullscreen, std::string& whyNot, const WindowRect* place) {
    window = CreateGlWindow(fullscreen, place);
    if (window) context = SDL_GL_CreateContext(window);
    if (context) SDL_GL_MakeCurrent(window, context);
    // A failed window leaves the context null too, so this one test covers each step.
    if (!context || !GlApi::ContextUsable()) {
        Close();
        whyNot = "No OpenGL 3.3 context";
        return false;
    }
    // The interval belongs to the current context; SDL returns nonzero when refused.
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

// The null checks let it finish a half-opened surface or run twice.
void GlSurface::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

}  // namespace engine
