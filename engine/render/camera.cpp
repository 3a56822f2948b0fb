#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {

// Keeps the perspective divide finite for points on the camera's own plane.
constexpr float kMinimumW = 1e-6f;

}  // namespace

Color Camera::BackgroundAt(float height) const {
    if (!backgroundTopColor) return backgroundColor;
    return Lerp(backgroundColor, *backgroundTopColor, std::clamp(height, 0.0f, 1.0f));
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.EnabledOfType<Camera>()) {
        if (camera->Object()->CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

float Camera::Aspect() const { return _aspectOverride > 0.0f ? _aspectOverride : Screen::Aspect(); }

glm::mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose without its scale, so camera space stays in world units.
    const Transform& t = GetTransform();
    glm::mat4 inverse_rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return glm::translate(inverse_rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Both camera space and GL's device space are left-handed: the LH_NO forms
    // map z in [near, far] onto [-1, 1] without flipping it.
    const float aspect = Aspect();
    if (orthographic) {
        const float half_height = orthographicSize;
        const float half_width = orthographicSize * aspect;
        return glm::orthoLH_NO(-half_width, half_width, -half_height, half_height, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    if (std::abs(clip.w) < kMinimumW) clip.w = clip.w < 0.0f ? -kMinimumW : kMinimumW;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    return {(ndc.x + 1.0f) * 0.5f * width, (ndc.y + 1.0f) * 0.5f * height, view.z};
}

glm::vec3 Camera::ScreenToCameraSpace(glm::vec3 screen) const {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const glm::vec2 ndc{screen.x / width * 2.0f - 1.0f, screen.y / height * 2.0f - 1.0f};
    // Half the view's height at this depth: fixed when orthographic, growing with depth otherwise.
    const float half_height =
        orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {ndc.x * half_height * Aspect(), ndc.y * half_height, screen.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ScreenToCameraSpace(screen);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const Transform& t = GetTransform();
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) {
        ray.direction = glm::normalize(t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    } else {
        // Through the camera's eye: the camera-space point at depth 1 is the direction itself.
        ray.direction = glm::normalize(t.Rotation() * ScreenToCameraSpace({screen.x, screen.y, 1.0f}));
    }
    return ray;
}

}  // namespace engine
