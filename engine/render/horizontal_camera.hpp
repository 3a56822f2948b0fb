// HorizontalCamera: keeps how much of the world a camera shows across the screen the same on
// screens of any shape: a board laid out for one phone keeps its whole width on a narrower or
// a wider one. The view's width is what the scene sets; its height follows the screen.
//   {"type": "HorizontalCamera", "m_fieldOfView": 50.4, "m_minimumFieldOfView": 55}
// `m_fieldOfView` is the view's horizontal angle for a perspective camera, and
// `m_orthographicSize` half its width for an orthographic one; each time the camera's aspect
// (width / height) changes, both the camera's vertical angle and its half-height are set from
// them, whichever projection it uses. A scene may also give the least the view shows up and
// down (`m_minimumFieldOfView`, vertical degrees, and `m_minimumOrthographicSize`, half the
// height; 0, the default, sets none): a board made for a phone held upright then keeps its
// whole width there, and its whole depth in a wide window, where the width alone would leave
// too little height. It sits beside the camera it adjusts (`m_camera`, by default the one on
// its own object); a scene that gives it none is refused.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/render/camera.hpp"

namespace engine {

class HorizontalCamera : public Component {
public:
    // The vertical angle (degrees) that shows `horizontalDegrees` across a view of `aspect`.
    static float VerticalFieldOfView(float horizontalDegrees, float aspect);

    float FieldOfView() const { return m_fieldOfView; }
    // Stores the horizontal angle (degrees); a new value adjusts the camera at once.
    void SetFieldOfView(float degrees);
    float OrthographicSize() const { return m_orthographicSize; }
    // Stores the half-width (world units); a new value adjusts the camera at once.
    void SetOrthographicSize(float halfWidth);
    // Finds the camera if it has none (or it was destroyed) and adjusts it to its aspect now.
    void RefreshCamera();
    // The aspect last applied (0 before the first).
    float LastAspect() const { return lastAspect; }

    void OnEnable() override { RefreshCamera(); }
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("m_camera", &HorizontalCamera::m_camera);
        t.Field("m_fieldOfView", &HorizontalCamera::m_fieldOfView, [](float degrees) -> std::string {
            return degrees > 0.0f && degrees < 180.0f ? "" : "must be above 0 and below 180 degrees";
        });
        t.Field("m_orthographicSize", &HorizontalCamera::m_orthographicSize,
                [](float size) -> std::string { return size > 0.0f ? "" : "must be above 0"; });
        t.Field("m_minimumFieldOfView", &HorizontalCamera::m_minimumFieldOfView, [](float degrees) -> std::string {
            return degrees >= 0.0f && degrees < 180.0f ? "" : "must be 0 or more and below 180 degrees";
        });
        t.Field("m_minimumOrthographicSize", &HorizontalCamera::m_minimumOrthographicSize,
                [](float size) -> std::string { return size >= 0.0f ? "" : "must be 0 or more"; });
        t.Rule([](const HorizontalCamera& h) {
            return !h.m_camera && !h.GetComponent<Camera>()
                       ? RuleBroken{"m_camera", "a horizontal camera needs a camera on its object"}
                       : RuleBroken{};
        });
    }

private:
    void AdjustFor(float aspect);

    Ref<Camera> m_camera;
    float lastAspect = 0.0f;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_minimumFieldOfView = 0.0f;
    float m_minimumOrthographicSize = 0.0f;
};

}  // namespace engine
