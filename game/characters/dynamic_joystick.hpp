// DynamicJoystick: a floating joystick drawn where the finger goes down; the
// handle follows the finger within a circle of 0.3 x the background's width and
// MoveVector points the way it leans (on the ground plane, x and z).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

class DynamicJoystick : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _joystickBG;
    engine::Ref<engine::RectTransform> _joystickHandle;  // a child of the background
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<engine::Camera> _mainCamera;
    glm::vec3 MoveVector{0.0f};  // unit length or zero
    glm::vec2 anchorPointBG{0.0f};
    glm::vec2 anchorPointJ{0.0f};

    void Update() override;
    void OnDisable() override { ResetJoystick(); }
    // Handle to the middle, background hidden, no direction.
    void ResetJoystick();

    template <class B> static void Reflect(B& t) {
        t.Field("_joystickBG", &DynamicJoystick::_joystickBG);
        t.Field("_joystickHandle", &DynamicJoystick::_joystickHandle);
        t.Field("_canvas", &DynamicJoystick::_canvas);
        t.Field("_mainCamera", &DynamicJoystick::_mainCamera);
    }
};
