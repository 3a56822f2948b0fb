// Mesh: the triangles the renderer draws, built by our own code.
//
// Vertices carry a position, a normal and a uv (texture coordinate, 0..1,
// v = 0 at the bottom of a texture), and optionally a colour (linear RGBA).
// Indices are 32-bit and come three per triangle.
//
// Winding: a front face winds CLOCKWISE as seen from in front of it, in the
// engine's left-handed, Y-up coordinates (the way our camera sees the screen,
// so the renderer culls with glFrontFace(GL_CW)). For a triangle (a, b, c) this
// means cross(b - a, c - a) points out of the front face, which is how
// RecalculateNormals and the tests read it. Closed shapes face outward.
//
// Every change bumps Version(), so a GPU cache can tell when to upload again.
// Versions come from one counter shared by all meshes: two different contents
// never carry the same number, even when one mesh replaces another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"

namespace engine {

class Mesh {
public:
    Mesh();

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    bool Empty() const { return _positions.empty(); }

    const std::vector<glm::vec3>& Positions() const { return _positions; }  // world units, model space
    const std::vector<glm::vec3>& Normals() const { return _normals; }      // unit length
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }            // empty when the mesh has none
    const std::vector<std::uint32_t>& Indices() const { return _indices; }  // three per triangle
    bool HasColors() const { return !_colors.empty(); }

    // Replaces the positions and recalculates the bounds.
    void SetPositions(std::vector<glm::vec3> positions);
    // Replaces the normals (one per vertex, unit length).
    void SetNormals(std::vector<glm::vec3> normals);
    // Replaces the uvs (one per vertex).
    void SetUvs(std::vector<glm::vec2> uvs);
    // Replaces the colours (one per vertex, or empty for none).
    void SetColors(std::vector<Color> colors);
    // Replaces the triangle indices (three per triangle, each below VertexCount()).
    void SetIndices(std::vector<std::uint32_t> indices);
    // Gives every vertex the same colour (adds colours to a mesh without them).
    void FillColors(Color color);

    // Writable channels for code that changes vertices in place every frame
    // (the rope deformer). Each call bumps the version, so write through the
    // reference before the next upload; the bounds are left for RecalculateBounds.
    std::vector<glm::vec3>& EditPositions();
    std::vector<glm::vec3>& EditNormals();
    std::vector<glm::vec2>& EditUvs();
    std::vector<Color>& EditColors();

    // Appends one vertex and returns its index; adds white when the mesh has colours.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    // Appends one vertex with a colour; gives earlier vertices white if the mesh had no colours.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, Color color);
    // Appends one triangle, front face clockwise: a, b, c.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Removes every vertex and triangle.
    void Clear();

    // The box around all positions as last recalculated (zero at the origin when empty).
    engine::Bounds Bounds() const { return _bounds; }
    // Fits the bounds to the current positions.
    void RecalculateBounds();
    // Sets each vertex normal to the area-weighted average of the front-face
    // normals of the triangles using it; vertices shared between triangles come
    // out smooth, split vertices hard. A vertex in no (non-degenerate) triangle gets +y.
    void RecalculateNormals();

    // Whether the channels agree in length (normals, uvs: one per vertex or none;
    // colours: one per vertex or none), the index count is a multiple of three
    // and every index names a vertex. When not, error (if not null) says what is wrong.
    bool IsValid(std::string* error = nullptr) const;

    // Changes with every change of the data; see the top of this file.
    std::uint64_t Version() const { return _version; }
    // Bumps the version by hand, after writing through an Edit reference kept from earlier.
    void MarkChanged();

private:
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _indices;
    engine::Bounds _bounds;
    std::uint64_t _version = 0;
};

}  // namespace engine
