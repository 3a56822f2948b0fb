// bobbin_bare_window: the least a game can do to show a frame, as the baseline
// of the start-up benchmarks. It opens SDL2 and the window with its GL 3.3 core
// context exactly as the game does (GlSurface), clears it, presents it once and
// ends. After the swap it writes "presented" on a line of its own; its peak
// memory is the process's, as the benchmark reads it when the program ends.
// Exit status 0 when the frame was presented, 1 without a display or GL 3.3.
#include <cstdio>
#include <string>

#include <epoxy/gl.h>
#include <SDL.h>

#include "engine/app/gl_surface.hpp"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "No display: %s\n", SDL_GetError());
        return 1;
    }
    engine::GlSurface surface;
    std::string whyNot;
    if (!surface.Open(false, whyNot)) {
        std::fprintf(stderr, "%s\n", whyNot.c_str());
        SDL_Quit();
        return 1;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(surface.window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(surface.window);
    std::puts("presented");
    std::fflush(stdout);
    surface.Close();
    SDL_Quit();
    return 0;
}
