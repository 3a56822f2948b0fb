// Camera: how the world is projected onto the screen, and the way back from a
// screen point into the world (picking).
//
// Spaces, in the order a point goes through them:
//   world  -> ViewMatrix()       -> camera space: the camera's own axes, +x right,
//                                   +y up, +z forward (left-handed like the world),
//                                   origin at the camera, world units; scale of
//                                   the camera's transform is ignored.
//   camera -> ProjectionMatrix() -> GL clip space. GL's normalised device space
//                                   is left-handed too (+z into the screen), so no
//                                   z flip is needed anywhere: clip w = +z of the
//                                   camera, and a camera-space z of nearClipPlane
//                                   lands on NDC z = -1, farClipPlane on +1.
//   NDC    -> pixels             -> x, y in pixels from the bottom-left corner of
//                                   the screen (Screen::Width() x Screen::Height()).
// Triangles that wind clockwise as the camera sees them stay clockwise on the
// screen, which is what the meshes' front faces assume (glFrontFace(GL_CW)).
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/ray.hpp"

namespace engine {

class World;

class Camera : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera", else the
    // first enabled camera on an active object; null when none. "First" is the one
    // enabled first (scene order within a scene load), read from the world's typed list.
    static Camera* Main();
    static Camera* Main(const World& world);

    // ---- Projection settings (scene data)
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float FieldOfView() const { return fieldOfView; }          // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float OrthographicSize() const { return orthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float size) { orthographicSize = size; }
    float NearClipPlane() const { return nearClipPlane; }      // world units in front of the camera
    void SetNearClipPlane(float distance) { nearClipPlane = distance; }
    float FarClipPlane() const { return farClipPlane; }        // world units in front of the camera
    void SetFarClipPlane(float distance) { farClipPlane = distance; }
    Color BackgroundColor() const { return backgroundColor; }  // what the screen is cleared to (its bottom edge)
    void SetBackgroundColor(Color color) { backgroundColor = color; }
    // The background's colour at the top edge of the screen, when it is a gradient; none for a flat one.
    std::optional<Color> BackgroundTopColor() const { return backgroundTopColor; }
    void SetBackgroundTopColor(std::optional<Color> color) { backgroundTopColor = color; }
    // The background at a height on the screen, 0 at the bottom edge to 1 at the top: from
    // the background colour evenly up to the top colour, or the background colour throughout.
    Color BackgroundAt(float height) const;
    float Depth() const { return depth; }                      // draw order: lower draws first
    void SetDepth(float value) { depth = value; }

    // Width / height of the view: the screen's, unless overridden.
    float Aspect() const;
    // Overrides the aspect (width / height, > 0) for this camera only.
    void SetAspect(float aspect) { _aspectOverride = aspect; }
    // Goes back to the screen's aspect.
    void ResetAspect() { _aspectOverride = 0.0f; }

    // ---- Matrices
    // World -> camera space (+z forward, left-handed, world units).
    glm::mat4 ViewMatrix() const;
    // Camera space -> GL clip space (see the top of this file).
    glm::mat4 ProjectionMatrix() const;
    // ProjectionMatrix() * ViewMatrix().
    glm::mat4 ViewProjectionMatrix() const;

    // ---- Points and rays
    // World point -> (x, y in pixels from the bottom left, z = world units in
    // front of the camera along its view direction; negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // (x, y in pixels, z = world units in front of the camera) -> world point.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The ray through a screen point (pixels), starting on the near clip plane,
    // direction unit length; parallel to the view direction when orthographic.
    Ray ScreenPointToRay(glm::vec2 screen) const;

    template <class B> static void Reflect(B& t) {
        t.Field("orthographic", &Camera::orthographic);
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("backgroundTopColor", &Camera::backgroundTopColor);
        t.Field("depth", &Camera::depth);
    }

private:
    // The camera-space point for a screen point at `depth` world units in front.
    glm::vec3 ScreenToCameraSpace(glm::vec3 screen) const;

    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::optional<Color> backgroundTopColor;
    float depth = 0.0f;
    float _aspectOverride = 0.0f;  // 0: follow the screen
};

}  // namespace engine
