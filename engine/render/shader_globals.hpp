// ShaderGlobals: named values every shader may read (the world-bending
// "_CurveStrength", a fog colour...), one table for the whole process. Each
// name holds one value of one kind; setting another kind replaces it. The GL
// renderer uploads them before drawing. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.hpp"

namespace engine {

class ShaderGlobals {
public:
    enum class Kind { Float, Vector, Color };

    struct Global {
        int id = 0;
        std::string name;
        Kind kind = Kind::Float;
        glm::vec4 value{0.0f};  // a float in x; a colour as r, g, b, a
    };

    // The id of a name, the same for the whole run (names are kept once asked for).
    static int PropertyToId(std::string_view name);
    // The name of an id; empty for an id never handed out.
    static std::string_view IdToName(int id);

    // Sets a float.
    static void SetFloat(std::string_view name, float value);
    static void SetFloat(int id, float value);
    // The float of a name, or `fallback` when it holds none.
    static float GetFloat(std::string_view name, float fallback = 0.0f);
    static float GetFloat(int id, float fallback = 0.0f);

    // Sets a 4-vector.
    static void SetVector(std::string_view name, glm::vec4 value);
    static void SetVector(int id, glm::vec4 value);
    // The vector of a name, or `fallback` when it holds none.
    static glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f));
    static glm::vec4 GetVector(int id, glm::vec4 fallback = glm::vec4(0.0f));

    // Sets a colour (linear RGBA).
    static void SetColor(std::string_view name, Color value);
    static void SetColor(int id, Color value);
    // The colour of a name, or `fallback` when it holds none.
    static Color GetColor(std::string_view name, Color fallback = Color::Black());
    static Color GetColor(int id, Color fallback = Color::Black());

    // Whether a value of that kind is set under the name.
    static bool Has(std::string_view name, Kind kind);
    // Every value set so far, in id order (for the renderer's upload).
    static std::vector<Global> All();
    // Forgets every value (ids stay valid); tests start from a clean table.
    static void Clear();
};

}  // namespace engine
