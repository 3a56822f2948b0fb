// bobbin_bare_window: the least a game can do to show a frame, as the baseline of the
// start-up benchmarks: a plain SDL2 window with a GL 3.3 core context (no multisampling,
// no alpha channel, nothing the game asks for beyond that), cleared and presented once.
// After the swap it writes "presented" on a line of its own, then ends; its peak memory
// and whole run are the process's, as the benchmark reads them when it ends. Exit status
// 0 when the frame was presented, 1 without a display or GL 3.3.
//
// With --triangle it also draws one triangle with the least shader program there is, the
// floor of any frame that draws: on a software renderer the first draw alone brings in
// the shader compiler (LLVM's code, its working memory, the driver's draw state).
#include <cstdio>
#include <cstring>
#include <utility>

#include <epoxy/gl.h>
#include <SDL.h>

namespace {

void DrawOneTriangle() {
    const char* vertex =
        "#version 330 core\n"
        "void main() {\n"
        "    vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));\n"
        "    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);\n"
        "}\n";
    const char* fragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(0.9, 0.3, 0.2, 1.0); }\n";
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vertices = 0;
    glGenVertexArrays(1, &vertices);
    glBindVertexArray(vertices);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const bool triangle = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "No display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Bobbin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "No OpenGL 3.3 context: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    glViewport(0, 0, 540, 960);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (triangle) DrawOneTriangle();
    SDL_GL_SwapWindow(window);
    std::puts("presented");
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
