// bobbin_bare_web: the least a page can do to show a frame, as the baseline of the
// browser's start-up figure (bench/web.cpp): built by the same toolchain as the game's
// page (scripts/web, into build-web/bare/), an SDL2 window on the page's canvas with a
// WebGL 2 (OpenGL ES 3.0) context, cleared and swapped once. After the swap it writes
// "presented" on a line of its own, which the page sends to the browser's console.
#include <cstdio>

#include <GLES3/gl3.h>
#include <SDL.h>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "No canvas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Bobbin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "No WebGL 2 context: %s\n", SDL_GetError());
        return 1;
    }
    glViewport(0, 0, 540, 960);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::puts("presented");
    std::fflush(stdout);
    return 0;  // the page stays, with its frame
}
