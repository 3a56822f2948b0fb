#include "engine/render/ribbon_trail.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace engine {

namespace {

// Steps shorter than this (world units) along the ribbon give it no direction.
constexpr float kShortest = 1e-5f;

glm::vec3 UnitOr(glm::vec3 v, glm::vec3 fallback) {
    const float length = glm::length(v);
    return length > 0.0f && std::isfinite(length) ? v / length : fallback;
}

}  // namespace

void RibbonTrail::SetPoints(std::span<const glm::vec3> points) {
    const auto limit = static_cast<std::size_t>(std::max(maxPoints, 0));
    const std::size_t kept = std::min(points.size(), limit);
    // Room for a whole trail at once: a trail that grows a point a frame would otherwise
    // take a buffer of exactly its new size every frame until it is full.
    if (_points.capacity() < limit) _points.reserve(limit);
    _points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(kept));
    _pointsChanged = true;
}

const Mesh* RibbonTrail::RenderMesh() const {
    if (_points.size() < 2) return nullptr;
    const Shape shape{GetTransform().LocalToWorldMatrix(), width, widthAtEnd, normal};
    if (_pointsChanged || !(shape == _built)) Rebuild(shape);
    return _drawable ? &_mesh : nullptr;
}

// The ribbon's sideways direction at point i: across the path there (from the
// point behind it to the one ahead, flattened onto the ribbon's plane); false
// where the path has no direction in that plane (points repeated, or a path
// along the normal).
bool RibbonTrail::SideAt(std::size_t i, glm::vec3 up, glm::vec3& side) const {
    const glm::vec3 ahead = _points[i == 0 ? 0 : i - 1];
    const glm::vec3 behind = _points[std::min(i + 1, _points.size() - 1)];
    glm::vec3 along = ahead - behind;
    along -= up * glm::dot(up, along);
    const float length2 = glm::dot(along, along);
    if (length2 <= kShortest * kShortest) return false;
    side = glm::cross(up, along) / std::sqrt(length2);  // along is square to up: the cross has its length
    return true;
}

// The side of the first point that has one; any direction across the normal when none has.
glm::vec3 RibbonTrail::FirstSide(glm::vec3 up) const {
    glm::vec3 side;
    for (std::size_t i = 0; i < _points.size(); ++i)
        if (SideAt(i, up, side)) return side;
    const glm::vec3 across = std::abs(up.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::normalize(glm::cross(up, glm::cross(across, up)));
}

void RibbonTrail::Rebuild(const Shape& shape) const {
    _built = shape;
    _pointsChanged = false;
    const glm::mat3 linear(shape.toWorld);
    const float determinant = glm::determinant(linear);
    _drawable = std::abs(determinant) > 1e-12f && std::isfinite(determinant);
    if (!_drawable) return;  // squashed flat by its transform: nothing to draw into

    const std::size_t count = _points.size();
    const bool mirrored = determinant < 0.0f;
    if (static_cast<std::size_t>(_mesh.VertexCount()) != 2 * count || mirrored != _mirrored) Reshape(count, mirrored);

    // Built in world space, stored in the object's: the renderer draws it with the object's matrix.
    const glm::mat4 toLocal = glm::inverse(shape.toWorld);
    const glm::mat3 turnToLocal(toLocal);
    const glm::vec3 moveToLocal(toLocal[3]);
    const glm::vec3 up = UnitOr(shape.normal, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 localNormal = UnitOr(glm::transpose(linear) * up, up);
    std::vector<glm::vec3>& positions = _mesh.EditPositions();
    std::vector<glm::vec3>& normals = _mesh.EditNormals();
    glm::vec3 side = FirstSide(up);
    const float last = static_cast<float>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        SideAt(i, up, side);  // keeps the previous side where the path has none
        const float half = 0.5f * shape.width * glm::mix(1.0f, shape.widthAtEnd, static_cast<float>(i) / last);
        const glm::vec3 point = turnToLocal * _points[i] + moveToLocal, across = turnToLocal * (side * half);
        positions[2 * i] = point + across;
        positions[2 * i + 1] = point - across;
        normals[2 * i] = normals[2 * i + 1] = localNormal;
    }
    _mesh.RecalculateBounds();
}

// What depends only on the number of points: two vertices a point, their uvs and
// fading colours, and the triangles between them. Kept from one rebuild to the next.
void RibbonTrail::Reshape(std::size_t count, bool mirrored) const {
    _mirrored = mirrored;
    _mesh.Clear();  // keeps the buffers it has grown
    const float last = static_cast<float>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const float along = static_cast<float>(i) / last;
        const Color fade{1.0f, 1.0f, 1.0f, 1.0f - along};
        _mesh.AddVertex(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, along}, fade);
        _mesh.AddVertex(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), {1.0f, along}, fade);
    }
    // Clockwise seen from the normal's side; a mirroring transform turns that round and the
    // renderer turns it back, so the triangles are wound the other way for it.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, nextA = a + 2, nextB = a + 3;
        if (mirrored) {
            _mesh.AddTriangle(a, b, nextA);
            _mesh.AddTriangle(b, nextB, nextA);
        } else {
            _mesh.AddTriangle(a, nextA, b);
            _mesh.AddTriangle(b, nextA, nextB);
        }
    }
}

}  // namespace engine
