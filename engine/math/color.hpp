// Colour: linear RGBA, each channel 0..1.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Carries a colour by value as four floats, opaque white unless told otherwise, and nothing here
// clamps them, so callers keep the range.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Its colour channels are black too: halfway from here to White(), Lerp gives grey (0.5, 0.5,
    // 0.5, 0.5).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Linear blend of two colours, t in 0..1.
inline Color Lerp(const Color& a, const Color& b, float t) {
    // Alpha blends like the colour channels, and t beyond 1 overshoots: 0 to 1 at t = 1.5 gives
    // 1.5.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
