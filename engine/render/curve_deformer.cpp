#include "engine/render/curve_deformer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// One counter for every deformer, so a new deformer never repeats a number
// that a renderer saw from a destroyed one.
std::uint64_t NextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}

constexpr float kTiny = 1e-6f;
constexpr float kSlopeStep = 1e-3f;  // in t, for the curve's slope

}  // namespace

CurveDeformer::CurveDeformer() : _version(NextVersion()) {}

void CurveDeformer::Touch() { _version = NextVersion(); }

void CurveDeformer::SetFactor(float value) {
    if (value == factor) return;  // tweens write every frame; an unchanged factor needs no new mesh
    factor = value;
    Touch();
}

void CurveDeformer::SetCurve(Curve shape) {
    curve = std::move(shape);
    Touch();
}

void CurveDeformer::SetAxis(glm::vec3 value) {
    axis = value;
    Touch();
}

void CurveDeformer::SetDirection(glm::vec3 value) {
    direction = value;
    Touch();
}

const Curve& CurveDeformer::DefaultCurve() {
    // Hermite from (0, 0) flat to (1, 1) with slope 2 is exactly t * t.
    static const Curve shape({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 2.0f, 2.0f}});
    return shape;
}

float CurveDeformer::Shape(float t) const {
    return (curve.KeyCount() > 0 ? curve : DefaultCurve()).Evaluate(t);
}

void CurveDeformer::Deform(const Mesh& in, Mesh& out) const {
    const float axis_length = glm::length(axis);
    const float direction_length = glm::length(direction);
    if (&out != &in) out = in;
    if (factor == 0.0f || direction_length < kTiny || in.Empty()) return;

    const glm::vec3 a = axis_length < kTiny ? glm::vec3(0.0f, 0.0f, 1.0f) : axis / axis_length;
    const glm::vec3 d = direction / direction_length;

    // The mesh's extent along the axis, measured on the incoming positions.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : in.Positions()) {
        const float s = glm::dot(p, a);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    const float span = high - low;
    const float inverse_span = span > kTiny ? 1.0f / span : 0.0f;

    const bool has_normals = static_cast<int>(out.Normals().size()) == out.VertexCount();
    std::vector<glm::vec3>& positions = out.EditPositions();
    std::vector<glm::vec3>* normals = has_normals ? &out.EditNormals() : nullptr;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const float t = (glm::dot(positions[i], a) - low) * inverse_span;
        positions[i] += d * (factor * Shape(t));
        if (!normals) continue;
        // The bend is the map p -> p + u (a . p) locally, u = d * factor * slope / span;
        // normals go through its inverse transpose: n - a (u . n) / (1 + u . a).
        const float t0 = std::max(0.0f, t - kSlopeStep);
        const float t1 = std::min(1.0f, t + kSlopeStep);
        const float slope = t1 > t0 ? (Shape(t1) - Shape(t0)) / (t1 - t0) : 0.0f;
        const glm::vec3 u = d * (factor * slope * inverse_span);
        const float denominator = 1.0f + glm::dot(u, a);
        if (std::abs(denominator) < kTiny) continue;
        glm::vec3& n = (*normals)[i];
        const glm::vec3 turned = n - a * (glm::dot(u, n) / denominator);
        const float length = glm::length(turned);
        if (length > kTiny) n = turned / length;
    }
    out.RecalculateBounds();
}

}  // namespace engine
