// Shader: one GL program made of a vertex and a fragment shader. Sources are
// written in the part of GLSL that GLSL ES 3.0 also accepts; the first line
// ("#version 330 core" on desktop GL, "#version 300 es" on GLES) is added here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; false with the compiler's log in `error` (which names the shader).
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    bool Ready() const { return _program != 0; }
    // Makes it the program of the following draws.
    void Use() const;
    // The location of a uniform (-1 when the program has none by that name).
    int Uniform(const char* name) const;
    std::uint32_t Program() const { return _program; }

    // The version line for the current context's kind of GL.
    static std::string_view VersionLine();

private:
    std::uint32_t _program = 0;
};

}  // namespace engine
