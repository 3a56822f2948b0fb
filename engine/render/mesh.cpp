/*
 * Holds a mesh as separate arrays per channel and takes a fresh version number on every write, so
 * a reader can compare numbers instead of contents. Setters and Edit accessors don't check
 * lengths, which lets a mesh be inconsistent while it is being built; IsValid is the check for a
 * finished one. Bounds follow SetPositions, AddVertex and Clear, but need RecalculateBounds after
 * EditPositions. Normals don't follow moved positions or new triangles until RecalculateNormals
 * runs.
 */
#include "engine/render/mesh.hpp"

#include <atomic>
#include <utility>

namespace engine {
namespace {

// Shared by all meshes so that a version number names one content only.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    // The first number given out is 1, so 0, the version a new cache entry starts with, never
    // matches a mesh. Relaxed order is enough: the numbers must be unique, but they don't order
    // any other data.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Mesh::Mesh() : _version(NextVersion()) {}

void Mesh::MarkChanged() { _version = NextVersion(); }

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    _positions = std::move(positions);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    MarkChanged();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    _uvs = std::move(uvs);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    MarkChanged();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    _indices = std::move(indices);
    MarkChanged();
}

void Mesh::FillColors(Color color) {
    // Sized by the vertices present now, so on an empty mesh this adds no colours.
    _colors.assign(_positions.size(), color);
    MarkChanged();
}

std::vector<glm::vec3>& Mesh::EditPositions() {
    MarkChanged();
    return _positions;
}

std::vector<glm::vec3>& Mesh::EditNormals() {
    MarkChanged();
    return _normals;
}

std::vector<glm::vec2>& Mesh::EditUvs() {
    MarkChanged();
    return _uvs;
}

std::vector<Color>& Mesh::EditColors() {
    MarkChanged();
    return _colors;
}

std::uint32_t Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    const auto index = static_cast<std::uint32_t>(_positions.size());
    if (_positions.empty()) {
        // The first vertex replaces the box, because growing the empty one would keep the origin
        // inside: a lone vertex at x = 5 would get a box from 0 to 5.
        _bounds = {position, glm::vec3(0.0f)};
    } else {
        _bounds.Encapsulate(position);
    }
    _positions.push_back(position);
    _normals.push_back(normal);
    _uvs.push_back(uv);
    if (!_colors.empty()) {
        _colors.push_back(Color::White());
    }
    MarkChanged();
    return index;
}

std::uint32_t Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, Color color) {
    // Earlier vertices made without a colour show as white, as they did before.
    _colors.resize(_positions.size(), Color::White());
    const std::uint32_t index = AddVertex(position, normal, uv);
    // Matters for the first vertex: the colours were still empty then, so the call above added no
    // white and the slot is made here. Otherwise the size is already right.
    _colors.resize(_positions.size());
    _colors.back() = color;
    return index;
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Not checked here, so a triangle may name vertices that are added later.
    _indices.insert(_indices.end(), {a, b, c});
    MarkChanged();
}

void Mesh::Clear() {
    _positions.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _bounds = {};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (_positions.empty()) {
        _bounds = {};
    } else {
        glm::vec3 low = _positions.front();
        glm::vec3 high = low;
        for (const glm::vec3& p : _positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        _bounds = engine::Bounds::FromMinMax(low, high);
    }
    // SetPositions therefore uses up two numbers, which does no harm: a version only has to be
    // new.
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    // The cross product's length is twice the triangle's area, so summing the
    // raw products weights each face by its area: small slivers barely count.
    std::vector<glm::vec3> sums(_positions.size(), glm::vec3(0.0f));
    const std::size_t count = _positions.size();
    // Leftover indices are ignored: 7 of them give two triangles. Adding to i, not subtracting
    // from the unsigned size, keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const std::uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a >= count || b >= count || c >= count) {
            // A triangle naming a missing vertex is skipped, not read out of range; IsValid is
            // what reports it.
            continue;
        }
        // For a = (0,0,0), b = (0,2,0), c = (2,0,0) this is (0,0,-4): area 2, facing -z.
        const glm::vec3 face = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (glm::vec3& sum : sums) {
        const float length = glm::length(sum);
        // Guards the division when a vertex has no triangles, or when its faces cancel out.
        sum = length > 1e-20f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    _normals = std::move(sums);
    MarkChanged();
}

bool Mesh::IsValid(std::string* error) const {
    const std::size_t count = _positions.size();
    auto fail = [error](std::string text) {
        if (error != nullptr) {
            *error = std::move(text);
        }
        return false;
    };
    // An empty channel counts as absent. With no vertices, a channel that holds anything fails.
    auto channel_ok = [count](std::size_t size) { return size == 0 || size == count; };
    if (!channel_ok(_normals.size())) {
        return fail("mesh has " + std::to_string(_normals.size()) + " normals for " + std::to_string(count) +
                    " vertices");
    }
    if (!channel_ok(_uvs.size())) {
        return fail("mesh has " + std::to_string(_uvs.size()) + " uvs for " + std::to_string(count) + " vertices");
    }
    if (!channel_ok(_colors.size())) {
        return fail("mesh has " + std::to_string(_colors.size()) + " colours for " + std::to_string(count) +
                    " vertices");
    }
    if (_indices.size() % 3 != 0) {
        return fail("mesh has " + std::to_string(_indices.size()) + " indices, not a whole number of triangles");
    }
    for (std::size_t i = 0; i < _indices.size(); ++i) {
        // Stops at the first bad index; with 4 vertices the valid ones are 0 to 3.
        if (_indices[i] >= count) {
            return fail("mesh index " + std::to_string(i) + " is " + std::to_string(_indices[i]) + " but there are " +
                        std::to_string(count) + " vertices");
        }
    }
    return true;
}

}  // namespace engine
