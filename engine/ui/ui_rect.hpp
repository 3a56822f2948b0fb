// UiRect: an axis-aligned rectangle of the user interface, given by its
// lower-left corner and its size (y up, like the screen's pixel coordinates).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};   // lower-left corner
    glm::vec2 size{0.0f};  // width and height, never negative in a computed layout

    glm::vec2 Max() const { return min + size; }             // upper-right corner
    glm::vec2 Center() const { return min + size * 0.5f; }   // middle point
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // Whether the point lies inside: the lower and left edges count, the upper and right ones do not,
    // so two rectangles that touch never both answer for one point.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
