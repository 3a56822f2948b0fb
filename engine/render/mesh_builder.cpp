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
// With radii (segments + 1 of them) the rim follows them step by step instead of one radius.
void Disc(Mesh& mesh, const LatheFrame& frame, float radius, float height, float facing, int segments,
          std::optional<float> fixedV, const std::vector<float>* radii = nullptr) {
    const glm::vec3 normal = frame.axis * facing;
    const glm::vec3 middle = frame.axis * height;
    auto uv_at = [&](float around_u, glm::vec2 planar) {
        return fixedV ? glm::vec2(around_u, *fixedV) : planar;
    };
    const std::uint32_t center = mesh.AddVertex(middle, normal, uv_at(0.5f, {0.5f, 0.5f}));
    for (int i = 0; i <= segments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        const glm::vec2 planar(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle) * facing);
        const float rim = radii ? (*radii)[static_cast<std::size_t>(i)] : radius;
        mesh.AddVertex(middle + Around(frame, i, segments) * rim, normal,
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

// Adds a triangle wound so that its front face looks along outward.
void OutwardTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const std::vector<glm::vec3>& p = mesh.Positions();
    if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), outward) >= 0.0f) {
        mesh.AddTriangle(a, b, c);
    } else {
        mesh.AddTriangle(a, c, b);
    }
}

// Joins two rows of vertices of equal length (first..first+count, each row
// `count` long) into a band of quads whose fronts look along the vertex normals.
void Band(Mesh& mesh, std::uint32_t lower, std::uint32_t upper, std::uint32_t count) {
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::vector<glm::vec3>& n = mesh.Normals();
        const glm::vec3 outward = n[lower + i] + n[lower + i + 1] + n[upper + i] + n[upper + i + 1];
        OutwardTriangle(mesh, lower + i, upper + i, upper + i + 1, outward);
        OutwardTriangle(mesh, lower + i, upper + i + 1, lower + i + 1, outward);
    }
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

namespace {

// The rings of a tube laid of strands (see MakeTube); returns the radius of
// each step of the last ring and, through first, those of the first.
std::vector<float> StrandedRings(Mesh& mesh, float radius, float length, int radial, int rings, int strands,
                                 float twists, std::vector<float>& first) {
    const LatheFrame& frame = kAroundZ;
    const float k = static_cast<float>(strands);
    const float turn = length > 0.0f ? kTwoPi * twists / length : 0.0f;  // radians of twist per unit along
    std::vector<float> radii(static_cast<std::size_t>(radial + 1));
    for (int j = 0; j <= rings; ++j) {
        const float along = static_cast<float>(j) / static_cast<float>(rings);
        const float z = j == rings ? length : length * along;
        for (int i = 0; i <= radial; ++i) {
            const float angle = kTwoPi * static_cast<float>(i % radial) / static_cast<float>(radial);
            const glm::vec3 out = std::cos(angle) * frame.zero + std::sin(angle) * frame.quarter;
            const glm::vec3 side = -std::sin(angle) * frame.zero + std::cos(angle) * frame.quarter;
            const float phase = k * (angle - turn * z);
            // Crests (phase 0) at the full radius, grooves between the strands.
            const float r = radius * (1.0f - kStrandGroove * 0.5f * (1.0f - std::cos(phase)));
            const float slope = radius * kStrandGroove * 0.5f * k * std::sin(phase);  // dr / d(angle)
            const glm::vec3 d_angle = out * -slope + side * r;
            const glm::vec3 d_along = out * (slope * turn) + frame.axis;
            glm::vec3 normal = glm::cross(d_along, d_angle);
            normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : out;
            mesh.AddVertex(frame.axis * z + out * r, normal,
                           {static_cast<float>(i) / static_cast<float>(radial), along});
            radii[static_cast<std::size_t>(i)] = r;
        }
        if (j == 0) {
            first = radii;
        }
    }
    const auto stride = static_cast<std::uint32_t>(radial + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(radial); ++i) {
            const std::uint32_t lower = j * stride, upper = lower + stride;
            mesh.AddTriangle(lower + i, upper + i, upper + i + 1);
            mesh.AddTriangle(lower + i, upper + i + 1, lower + i + 1);
        }
    }
    return radii;
}

}  // namespace

Mesh MakeTube(float radius, float length, int radialSegments, int lengthSegments, bool capped, int strands,
              float twists) {
    radius = Positive("MakeTube", "radius", radius);
    length = Positive("MakeTube", "length", length);
    radialSegments = SegmentCount("MakeTube", "radialSegments", radialSegments, 3);
    lengthSegments = SegmentCount("MakeTube", "lengthSegments", lengthSegments, 1);
    strands = SegmentCount("MakeTube", "strands", strands, 0);
    if (strands > radialSegments / 2) {
        Log::Warning("MakeTube: strands " + std::to_string(strands) + " lowered to " +
                     std::to_string(radialSegments / 2) + " (radialSegments / 2)");
        strands = radialSegments / 2;
    }
    if (strands > 0) {
        Mesh mesh;
        std::vector<float> start;
        const std::vector<float> end =
            StrandedRings(mesh, radius, length, radialSegments, lengthSegments, strands, twists, start);
        if (capped) {
            Disc(mesh, kAroundZ, radius, 0.0f, -1.0f, radialSegments, 0.0f, &start);
            Disc(mesh, kAroundZ, radius, length, 1.0f, radialSegments, 1.0f, &end);
        }
        Finish(mesh);
        return mesh;
    }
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

Mesh MakeBlade(float length, float width, float thickness, int lengthSegments) {
    length = Positive("MakeBlade", "length", length);
    width = Positive("MakeBlade", "width", width);
    thickness = Positive("MakeBlade", "thickness", thickness);
    lengthSegments = SegmentCount("MakeBlade", "lengthSegments", lengthSegments, 1);
    const float edge = width * 0.5f;
    const float top = thickness * 0.5f;
    // The four corners of the cross-section a fraction s along: the spine's top,
    // the edge, the foot of the bevel and the spine's bottom.
    struct Section {
        glm::vec3 corner[4];
        glm::vec3 middle;
    };
    auto section = [&](int j) {
        const float s = static_cast<float>(j) / static_cast<float>(lengthSegments);
        const float z = j == lengthSegments ? length : length * s;
        const float w = width * (1.0f - 0.8f * s * s);
        const float bottom = top - thickness * (1.0f - 0.6f * s);
        const float spine = edge - w;
        Section out{{{spine, top, z}, {edge, top, z}, {spine + 0.55f * w, bottom, z}, {spine, bottom, z}}, {}};
        out.middle = (out.corner[0] + out.corner[1] + out.corner[2] + out.corner[3]) * 0.25f;
        return out;
    };
    std::vector<Section> sections;
    for (int j = 0; j <= lengthSegments; ++j) {
        sections.push_back(section(j));
    }
    Mesh mesh;
    for (int face = 0; face < 4; ++face) {
        const int a = face, b = (face + 1) % 4;
        const auto first = static_cast<std::uint32_t>(mesh.VertexCount());
        for (int j = 0; j <= lengthSegments; ++j) {
            const Section& here = sections[static_cast<std::size_t>(j)];
            const Section& before = sections[static_cast<std::size_t>(std::max(0, j - 1))];
            const Section& after = sections[static_cast<std::size_t>(std::min(lengthSegments, j + 1))];
            const glm::vec3 across = here.corner[b] - here.corner[a];
            const glm::vec3 along =
                (after.corner[a] + after.corner[b]) - (before.corner[a] + before.corner[b]);
            glm::vec3 normal = glm::normalize(glm::cross(across, along));
            if (glm::dot(normal, (here.corner[a] + here.corner[b]) * 0.5f - here.middle) < 0.0f) {
                normal = -normal;
            }
            const float v = static_cast<float>(j) / static_cast<float>(lengthSegments);
            mesh.AddVertex(here.corner[a], normal, {static_cast<float>(face) * 0.25f, v});
            mesh.AddVertex(here.corner[b], normal, {static_cast<float>(face + 1) * 0.25f, v});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(lengthSegments); ++j) {
            const std::uint32_t lower = first + 2 * j, upper = lower + 2;
            const glm::vec3 outward = mesh.Normals()[lower] + mesh.Normals()[upper];
            OutwardTriangle(mesh, lower, upper, upper + 1, outward);
            OutwardTriangle(mesh, lower, upper + 1, lower + 1, outward);
        }
    }
    for (const auto& [j, facing] : {std::pair<int, float>{0, -1.0f}, {lengthSegments, 1.0f}}) {
        const Section& end = sections[static_cast<std::size_t>(j)];
        const glm::vec3 normal(0.0f, 0.0f, facing);
        const auto first = static_cast<std::uint32_t>(mesh.VertexCount());
        for (const glm::vec3& corner : end.corner) {
            mesh.AddVertex(corner, normal, {(corner.x + edge) / width, (corner.y + top) / thickness});
        }
        OutwardTriangle(mesh, first, first + 1, first + 2, normal);
        OutwardTriangle(mesh, first, first + 2, first + 3, normal);
    }
    Finish(mesh);
    return mesh;
}

Mesh MakeSpool(float radius, float height, float coreRadius, float flangeThickness, int segments) {
    radius = Positive("MakeSpool", "radius", radius);
    height = Positive("MakeSpool", "height", height);
    coreRadius = Positive("MakeSpool", "coreRadius", coreRadius);
    flangeThickness = Positive("MakeSpool", "flangeThickness", flangeThickness);
    segments = SegmentCount("MakeSpool", "segments", segments, 3);
    if (coreRadius > radius) {
        Log::Warning("MakeSpool: coreRadius " + std::to_string(coreRadius) + " lowered to the radius " +
                     std::to_string(radius));
        coreRadius = radius;
    }
    const float half = height * 0.5f;
    if (flangeThickness > half) {
        Log::Warning("MakeSpool: flangeThickness " + std::to_string(flangeThickness) + " lowered to half the height " +
                     std::to_string(half));
        flangeThickness = half;
    }
    const float inner = half - flangeThickness;
    auto v_of = [&](float y) { return height > 0.0f ? (y + half) / height : 0.5f; };
    auto band = [&](Mesh& mesh, ProfileRow from, ProfileRow to) {
        // A band with no extent (flanges as wide as the core, no flanges, no core) is left out.
        if (std::abs(from.radius - to.radius) + std::abs(from.height - to.height) > 0.0f) {
            Lathe(mesh, {from, to}, segments, kAroundY);
        }
    };
    Mesh mesh;
    // Walked from the bottom up: each flange's rim, the flanges' inner faces, the core between them.
    band(mesh, {radius, -half, {1, 0}, 0.0f}, {radius, -inner, {1, 0}, v_of(-inner)});
    band(mesh, {radius, -inner, {0, 1}, v_of(-inner)}, {coreRadius, -inner, {0, 1}, v_of(-inner)});
    band(mesh, {coreRadius, -inner, {1, 0}, v_of(-inner)}, {coreRadius, inner, {1, 0}, v_of(inner)});
    band(mesh, {coreRadius, inner, {0, -1}, v_of(inner)}, {radius, inner, {0, -1}, v_of(inner)});
    band(mesh, {radius, inner, {1, 0}, v_of(inner)}, {radius, half, {1, 0}, 1.0f});
    Disc(mesh, kAroundY, radius, -half, -1.0f, segments, std::nullopt);
    Disc(mesh, kAroundY, radius, half, 1.0f, segments, std::nullopt);
    Finish(mesh);
    return mesh;
}

Mesh MakeCoil(float coilRadius, float wireRadius, float length, int turns, int segmentsPerTurn, int wireSegments) {
    coilRadius = Positive("MakeCoil", "coilRadius", coilRadius);
    wireRadius = Positive("MakeCoil", "wireRadius", wireRadius);
    length = Positive("MakeCoil", "length", length);
    turns = SegmentCount("MakeCoil", "turns", turns, 1);
    segmentsPerTurn = SegmentCount("MakeCoil", "segmentsPerTurn", segmentsPerTurn, 3);
    wireSegments = SegmentCount("MakeCoil", "wireSegments", wireSegments, 3);
    int steps = turns * segmentsPerTurn;
    if (steps > kMostSegments) {
        Log::Warning("MakeCoil: turns * segmentsPerTurn " + std::to_string(steps) + " lowered to " +
                     std::to_string(kMostSegments));
        steps = kMostSegments;
    }
    const float sweep = kTwoPi * static_cast<float>(turns);
    const auto around = static_cast<std::uint32_t>(wireSegments + 1);
    // The wire's centre line, its direction and the way out from the axis at a step along it.
    auto centre = [&](int step, glm::vec3& tangent, glm::vec3& out) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        const float angle = sweep * t;
        out = {0.0f, std::cos(angle), std::sin(angle)};
        tangent = glm::normalize(glm::vec3(length / sweep, -coilRadius * std::sin(angle), coilRadius * std::cos(angle)));
        return glm::vec3(length * t, 0.0f, 0.0f) + out * coilRadius;
    };
    Mesh mesh;
    for (int step = 0; step <= steps; ++step) {
        glm::vec3 tangent, out;
        const glm::vec3 middle = centre(step, tangent, out);
        const glm::vec3 side = glm::cross(tangent, out);
        for (int i = 0; i <= wireSegments; ++i) {
            const float angle = kTwoPi * static_cast<float>(i % wireSegments) / static_cast<float>(wireSegments);
            const glm::vec3 normal = std::cos(angle) * out + std::sin(angle) * side;
            mesh.AddVertex(middle + normal * wireRadius, normal,
                           {static_cast<float>(i) / static_cast<float>(wireSegments),
                            static_cast<float>(step) / static_cast<float>(steps)});
        }
    }
    for (std::uint32_t step = 0; step < static_cast<std::uint32_t>(steps); ++step) {
        Band(mesh, step * around, (step + 1) * around, around);
    }
    // The wire's two cut ends.
    for (const auto& [step, facing] : {std::pair<int, float>{0, -1.0f}, {steps, 1.0f}}) {
        glm::vec3 tangent, out;
        const glm::vec3 middle = centre(step, tangent, out);
        const glm::vec3 normal = tangent * facing;
        const glm::vec3 side = glm::cross(tangent, out);
        const std::uint32_t hub = mesh.AddVertex(middle, normal, {0.5f, 0.5f});
        for (int i = 0; i <= wireSegments; ++i) {
            const float angle = kTwoPi * static_cast<float>(i % wireSegments) / static_cast<float>(wireSegments);
            mesh.AddVertex(middle + (std::cos(angle) * out + std::sin(angle) * side) * wireRadius, normal,
                           {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(wireSegments); ++i) {
            OutwardTriangle(mesh, hub, hub + 1 + i, hub + 2 + i, normal);
        }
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
