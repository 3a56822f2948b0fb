// Bounds: an axis-aligned box given by its centre and half sizes (extents), in
// world units. Meshes keep one so the renderer can cull and pick without
// walking vertices; a collider gives the one around its shape.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};   // middle of the box
    glm::vec3 extents{0.0f};  // half the size along each axis, never negative

    // The box from corner min to corner max (the corners are sorted per axis).
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);

    glm::vec3 Min() const { return center - extents; }  // the lowest corner
    glm::vec3 Max() const { return center + extents; }  // the highest corner
    glm::vec3 Size() const { return extents * 2.0f; }   // full size along each axis

    // Whether the point lies inside or on the surface of the box.
    bool Contains(glm::vec3 point) const;
    // Grows the box just enough to hold the point.
    void Encapsulate(glm::vec3 point);
    // Grows the box just enough to hold the other box.
    void Encapsulate(const Bounds& other);
    // The axis-aligned box around this box moved by a transform (scale, rotation, translation).
    Bounds Transformed(const glm::mat4& transform) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
