#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();
constexpr float kHalfPi = glm::half_pi<float>();

// A segment count within minimum..kMostSegments.
int SegmentCount(const char* builder, const char* name, int value, int minimum) {
    if (value > kMostSegments) {
        Log::Warning(std::string(builder) + ": " + name + " " + std::to_string(value) + " lowered to " +
                     std::to_string(kMostSegments));
        return kMostSegments;
    }
    if (value >= minimum) {
        return value;
    }
    Log::Warning(std::string(builder) + ": " + name + " " + std::to_string(value) + " raised to " +
                 std::to_string(minimum));
    return minimum;
}

float Positive(const char* builder, const char* name, float value) {
    if (value >= 0.0f) {
        return value;
    }
    Log::Warning(std::string(builder) + ": negative " + name + " " + std::to_string(value) + " taken as positive");
    return -value;
}

// The axes a surface of revolution is swept in. cross(axis, quarter) must come
// out as the zero direction: then walking up the profile and around the axis
// winds the quads clockwise as seen from outside.
struct LatheFrame {
    glm::vec3 axis;     // along the profile's height
    glm::vec3 zero;     // outward direction at angle 0 (the seam)
    glm::vec3 quarter;  // outward direction a quarter turn on
};

constexpr LatheFrame kAroundY{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
constexpr LatheFrame kAroundZ{{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};

// One ring of a surface of revolution, listed from the bottom (start) up.
struct ProfileRow {
    float radius;      // distance from the axis, world units
    float height;      // position along the axis, world units
    glm::vec2 normal;  // (outward, along the axis), unit length
    float v;           // texture v of the ring
    bool pole = false;  // the ring has shrunk to a point on the axis
};

// Outward direction at a step around the axis; the last step wraps exactly
// onto the first so the seam vertices share one position.
glm::vec3 Around(const LatheFrame& frame, int step, int segments) {
    const float angle = kTwoPi * static_cast<float>(step % segments) / static_cast<float>(segments);
    return std::cos(angle) * frame.zero + std::sin(angle) * frame.quarter;
}

void Lathe(Mesh& mesh, const std::vector<ProfileRow>& rows, int segments, const LatheFrame& frame) {
    const auto first = static_cast<std::uint32_t>(mesh.VertexCount());
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (const ProfileRow& row : rows) {
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 out = Around(frame, i, segments);
            const float radius = row.pole ? 0.0f : row.radius;
            // A pole vertex serves the triangle to its right, so its u sits
            // mid-segment (the last one serves none).
            const float shift = row.pole && i < segments ? 0.5f : 0.0f;
            const float u = (static_cast<float>(i) + shift) / static_cast<float>(segments);
            const glm::vec3 normal = glm::normalize(out * row.normal.x + frame.axis * row.normal.y);
            mesh.AddVertex(frame.axis * row.height + out * radius, normal, {u, row.v});
        }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const std::uint32_t lower = first + static_cast<std::uint32_t>(r) * stride;
        const std::uint32_t upper = lower + stride;
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Skip the half of the quad that a pole collapses to a line.
            if (!rows[r + 1].pole) {
                mesh.AddTriangle(lower + i, upper + i, upper + i + 1);
            }
            if (!rows[r].pole) {
                mesh.AddTriangle(lower + i, upper + i + 1, lower + i + 1);
            }
        }
    }
}

// A flat disc across the lathe's axis at a height, facing along the axis when
// facing is +1 and against it when -1. With fixedV the ring keeps that v (the
// tube's ends, whose v tells the deformer where along the rope they are);
// otherwise the uv is a planar projection.
void Disc(Mesh& mesh, const LatheFrame& frame, float radius, float height, float facing, int segments,
          std::optional<float> fixedV) {
    const glm::vec3 normal = frame.axis * facing;
    const glm::vec3 middle = frame.axis * height;
    auto uv_at = [&](float around_u, glm::vec2 planar) {
        return fixedV ? glm::vec2(around_u, *fixedV) : planar;
    };
    const std::uint32_t center = mesh.AddVertex(middle, normal, uv_at(0.5f, {0.5f, 0.5f}));
    for (int i = 0; i <= segments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        const glm::vec2 planar(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle) * facing);
        mesh.AddVertex(middle + Around(frame, i, segments) * radius, normal,
                       uv_at(static_cast<float>(i) / static_cast<float>(segments), planar));
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Taken forwards round the axis, (center, a, b) faces against it.
        const std::uint32_t a = center + 1 + i;
        const std::uint32_t b = a + 1;
        if (facing > 0.0f) {
            mesh.AddTriangle(center, b, a);
        } else {
            mesh.AddTriangle(center, a, b);
        }
    }
}

// One flat rectangle: normal is the side it faces, up and right as seen from
// there (right = cross(normal, up)), half its size along right and up, and an
// offset of its middle from the origin.
void Face(Mesh& mesh, glm::vec3 normal, glm::vec3 up, glm::vec3 middle, float half_right, float half_up) {
    const glm::vec3 right = glm::cross(normal, up);
    auto corner = [&](float s, float t) {
        return mesh.AddVertex(middle + right * (s * half_right) + up * (t * half_up), normal,
                              {0.5f + 0.5f * s, 0.5f + 0.5f * t});
    };
    const std::uint32_t lower_left = corner(-1, -1);
    const std::uint32_t lower_right = corner(1, -1);
    const std::uint32_t upper_left = corner(-1, 1);
    const std::uint32_t upper_right = corner(1, 1);
    mesh.AddTriangle(lower_left, upper_left, upper_right);
    mesh.AddTriangle(lower_left, upper_right, lower_right);
}

void Finish(Mesh& mesh) { mesh.RecalculateBounds(); }

}  // namespace

Mesh MakeBox(glm::vec3 size) {
    const glm::vec3 half =
        glm::vec3(Positive("MakeBox", "size.x", size.x), Positive("MakeBox", "size.y", size.y),
                  Positive("MakeBox", "size.z", size.z)) *
        0.5f;
    Mesh mesh;
    // Side faces stand upright; top and bottom read with +x to the right.
    Face(mesh, {0, 0, -1}, {0, 1, 0}, {0, 0, -half.z}, half.x, half.y);
    Face(mesh, {1, 0, 0}, {0, 1, 0}, {half.x, 0, 0}, half.z, half.y);
    Face(mesh, {0, 0, 1}, {0, 1, 0}, {0, 0, half.z}, half.x, half.y);
    Face(mesh, {-1, 0, 0}, {0, 1, 0}, {-half.x, 0, 0}, half.z, half.y);
    Face(mesh, {0, 1, 0}, {0, 0, 1}, {0, half.y, 0}, half.x, half.z);
    Face(mesh, {0, -1, 0}, {0, 0, -1}, {0, -half.y, 0}, half.x, half.z);
    Finish(mesh);
    return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
    radius = Positive("MakeSphere", "radius", radius);
    segments = SegmentCount("MakeSphere", "segments", segments, 3);
    rings = SegmentCount("MakeSphere", "rings", rings, 2);
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= rings; ++j) {
        const float latitude = -kHalfPi + glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        const bool pole = j == 0 || j == rings;
        // The poles are placed exactly, not through sin and cos, so the bounds come out exact.
        const float up = pole ? (j == 0 ? -1.0f : 1.0f) : std::sin(latitude);
        const float out = pole ? 0.0f : std::cos(latitude);
        rows.push_back({radius * out, radius * up, {out, up}, static_cast<float>(j) / static_cast<float>(rings), pole});
    }
    Mesh mesh;
    Lathe(mesh, rows, segments, kAroundY);
    Finish(mesh);
    return mesh;
}

Mesh MakeCylinder(float radius, float height, int segments, bool capped) {
    radius = Positive("MakeCylinder", "radius", radius);
    height = Positive("MakeCylinder", "height", height);
    segments = SegmentCount("MakeCylinder", "segments", segments, 3);
    const float half = height * 0.5f;
    Mesh mesh;
    Lathe(mesh, {{radius, -half, {1, 0}, 0.0f}, {radius, half, {1, 0}, 1.0f}}, segments, kAroundY);
    if (capped) {
        Disc(mesh, kAroundY, radius, -half, -1.0f, segments, std::nullopt);
        Disc(mesh, kAroundY, radius, half, 1.0f, segments, std::nullopt);
    }
    Finish(mesh);
    return mesh;
}

Mesh MakeCapsule(float radius, float height, int segments) {
    radius = Positive("MakeCapsule", "radius", radius);
    height = Positive("MakeCapsule", "height", height);
    segments = SegmentCount("MakeCapsule", "segments", segments, 3);
    height = std::max(height, 2.0f * radius);
    const int cap_rings = std::max(2, segments / 4);
    // Distance from the middle to the centre of each round cap.
    const float reach = height * 0.5f - radius;
    auto v_of = [&](float y) { return height > 0.0f ? (y + height * 0.5f) / height : 0.5f; };
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= cap_rings; ++j) {
        const float latitude = -kHalfPi + kHalfPi * static_cast<float>(j) / static_cast<float>(cap_rings);
        const float up = j == 0 ? -1.0f : (j == cap_rings ? 0.0f : std::sin(latitude));
        const float out = j == 0 ? 0.0f : (j == cap_rings ? 1.0f : std::cos(latitude));
        const float y = -reach + radius * up;
        rows.push_back({radius * out, y, {out, up}, v_of(y), j == 0});
    }
    // With no straight part the two equator rings would coincide; keep one.
    for (int j = reach > 0.0f ? 0 : 1; j <= cap_rings; ++j) {
        const float latitude = kHalfPi * static_cast<float>(j) / static_cast<float>(cap_rings);
        const float up = j == 0 ? 0.0f : (j == cap_rings ? 1.0f : std::sin(latitude));
        const float out = j == 0 ? 1.0f : (j == cap_rings ? 0.0f : std::cos(latitude));
        const float y = reach + radius * up;
        rows.push_back({radius * out, y, {out, up}, v_of(y), j == cap_rings});
    }
    Mesh mesh;
    Lathe(mesh, rows, segments, kAroundY);
    Finish(mesh);
    return mesh;
}

Mesh MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorRadius = Positive("MakeTorus", "majorRadius", majorRadius);
    minorRadius = Positive("MakeTorus", "minorRadius", minorRadius);
    majorSegments = SegmentCount("MakeTorus", "majorSegments", majorSegments, 3);
    minorSegments = SegmentCount("MakeTorus", "minorSegments", minorSegments, 3);
    // The tube's cross-section, walked from the inner edge under the ring,
    // round the outer edge and over the top back to the inner edge.
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= minorSegments; ++j) {
        const float turn = static_cast<float>(j % minorSegments) / static_cast<float>(minorSegments);
        const float angle = glm::pi<float>() + kTwoPi * turn;
        const glm::vec2 normal(std::cos(angle), std::sin(angle));
        rows.push_back({majorRadius + minorRadius * normal.x, minorRadius * normal.y, normal,
                        static_cast<float>(j) / static_cast<float>(minorSegments)});
    }
    Mesh mesh;
    Lathe(mesh, rows, majorSegments, kAroundY);
    Finish(mesh);
    return mesh;
}

Mesh MakeQuad(glm::vec2 size) {
    const float width = Positive("MakeQuad", "size.x", size.x);
    const float height = Positive("MakeQuad", "size.y", size.y);
    Mesh mesh;
    Face(mesh, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}, width * 0.5f, height * 0.5f);
    Finish(mesh);
    return mesh;
}

Mesh MakeTube(float radius, float length, int radialSegments, int lengthSegments, bool capped) {
    radius = Positive("MakeTube", "radius", radius);
    length = Positive("MakeTube", "length", length);
    radialSegments = SegmentCount("MakeTube", "radialSegments", radialSegments, 3);
    lengthSegments = SegmentCount("MakeTube", "lengthSegments", lengthSegments, 1);
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= lengthSegments; ++j) {
        const float along = static_cast<float>(j) / static_cast<float>(lengthSegments);
        // The last ring sits exactly at the end, whatever the rounding of the steps.
        rows.push_back({radius, j == lengthSegments ? length : length * along, {1, 0}, along});
    }
    Mesh mesh;
    Lathe(mesh, rows, radialSegments, kAroundZ);
    if (capped) {
        Disc(mesh, kAroundZ, radius, 0.0f, -1.0f, radialSegments, 0.0f);
        Disc(mesh, kAroundZ, radius, length, 1.0f, radialSegments, 1.0f);
    }
    Finish(mesh);
    return mesh;
}

void Append(Mesh& into, const Mesh& part, const glm::mat4& transform) {
    const glm::mat3 linear(transform);
    const float determinant = glm::determinant(linear);
    // Normals follow the inverse transpose so they stay square to surfaces
    // under uneven scale; a flattening transform has no inverse, so it falls
    // back to the transform itself.
    const glm::mat3 normal_matrix = std::abs(determinant) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;

    // Everything of part is copied before into changes: part may be into itself.
    std::vector<glm::vec3> positions = part.Positions();
    for (glm::vec3& p : positions) {
        p = glm::vec3(transform * glm::vec4(p, 1.0f));
    }
    std::vector<glm::vec3> normals = part.Normals();
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const glm::vec3 moved = normal_matrix * normals[i];
        const float length = glm::length(moved);
        normals[i] = length > 1e-20f ? moved / length : part.Normals()[i];
    }
    std::vector<std::uint32_t> indices = part.Indices();
    if (determinant < 0.0f) {
        // A mirror turns clockwise into counter-clockwise; swap two corners back.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    std::vector<glm::vec2> uvs = part.Uvs();
    std::vector<Color> colors = part.Colors();
    const std::size_t added = positions.size();
    const std::size_t before = static_cast<std::size_t>(into.VertexCount());

    // Fill in what one side lacks so the channels stay one per vertex.
    const bool want_normals = !into.Normals().empty() || !normals.empty();
    if (want_normals && normals.size() != added) {
        Mesh moved;
        moved.SetPositions(positions);
        moved.SetIndices(indices);
        moved.RecalculateNormals();
        normals = moved.Normals();
    }
    if (want_normals && into.Normals().size() != before) {
        into.RecalculateNormals();
    }
    const bool want_uvs = !into.Uvs().empty() || !uvs.empty();
    const bool want_colors = into.HasColors() || !colors.empty();

    std::vector<glm::vec3>& out_positions = into.EditPositions();
    out_positions.insert(out_positions.end(), positions.begin(), positions.end());
    if (want_normals) {
        std::vector<glm::vec3>& out_normals = into.EditNormals();
        out_normals.insert(out_normals.end(), normals.begin(), normals.end());
    }
    if (want_uvs) {
        std::vector<glm::vec2>& out_uvs = into.EditUvs();
        out_uvs.resize(before, glm::vec2(0.0f));
        uvs.resize(added, glm::vec2(0.0f));
        out_uvs.insert(out_uvs.end(), uvs.begin(), uvs.end());
    }
    if (want_colors) {
        std::vector<Color>& out_colors = into.EditColors();
        out_colors.resize(before, Color::White());
        colors.resize(added, Color::White());
        out_colors.insert(out_colors.end(), colors.begin(), colors.end());
    }
    std::vector<std::uint32_t> out_indices = into.Indices();
    out_indices.reserve(out_indices.size() + indices.size());
    for (std::uint32_t index : indices) {
        out_indices.push_back(index + static_cast<std::uint32_t>(before));
    }
    into.SetIndices(std::move(out_indices));
    into.RecalculateBounds();
}

}  // namespace engine
