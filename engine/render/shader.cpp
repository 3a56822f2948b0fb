/*
 * Turns GLSL text into a linked GL program and swaps it in only once it works. Build compiles the
 * vertex stage, then the fragment stage, links them, and stores the new program in _program, which
 * Use and Uniform then read. Every call here needs a current GL context, the destructor's included
 * when a program was built.
 */
#include "engine/render/shader.hpp"

#include <vector>

#include "engine/render/gl_api.hpp"

namespace engine {

namespace {

// Compiles one stage; 0 with the log in error.
GLuint CompileStage(GLenum stage, std::string_view source, std::string& error) {
    // GLSL wants #version ahead of everything else, so it is joined on in front. The joined copy
    // also ends in a NUL, which glShaderSource relies on when given no lengths and a string_view
    // does not promise.
    const std::string text = std::string(Shader::VersionLine()) + std::string(source);
    const GLuint shader = glCreateShader(stage);
    const char* data = text.c_str();
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Shader::~Shader() {
    if (_program) glDeleteProgram(_program);
}

std::string_view Shader::VersionLine() {
    return GlApi::IsDesktop() ? "#version 330 core\n" : "#version 300 es\n";
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                   std::string& error) {
    std::string why;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, why);
    // Skipped after a vertex failure, so `why` still holds the vertex log.
    const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        error = "The " + std::string(name) + " shader is refused: " + why;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = "The " + std::string(name) + " shader does not link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a good link: a failed rebuild leaves the earlier program in use. Uniform
    // locations belong to one program, so ask for them again after this.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

void Shader::Use() const { glUseProgram(_program); }

int Shader::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace engine
