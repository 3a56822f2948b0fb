#include "engine/math/bounds.hpp"

#include <cmath>

namespace engine {

Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max) {
    const glm::vec3 low = glm::min(min, max);
    const glm::vec3 high = glm::max(min, max);
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool Bounds::Contains(glm::vec3 point) const {
    const glm::vec3 low = Min();
    const glm::vec3 high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

void Bounds::Encapsulate(glm::vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const glm::mat4& transform) const {
    // Each new half size is the sum of the old half sizes projected on the new
    // axis, which is the tightest box around the moved corners.
    const glm::mat3 linear(transform);
    glm::vec3 half(0.0f);
    for (int column = 0; column < 3; ++column) {
        half += glm::abs(linear[column]) * extents[column];
    }
    const glm::vec3 moved_center = glm::vec3(transform * glm::vec4(center, 1.0f));
    return {moved_center, half};
}

}  // namespace engine
