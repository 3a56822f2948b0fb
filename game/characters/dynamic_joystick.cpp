/*
 * Turns a held pointer into a ground direction. A press shows the background under the pointer,
 * holding moves the handle and recomputes MoveVector from it, and release resets all of it. The
 * order within Update matters: a press is handled first, so its own frame already steers.
 */
#include "game/characters/dynamic_joystick.hpp"

#include "engine/input/input.hpp"

void DynamicJoystick::Update() {
    engine::RectTransform* background = _joystickBG.Get();
    engine::RectTransform* handle = _joystickHandle.Get();
    engine::RectTransform* canvas = _canvas.Get();
    if (!background || !handle || !canvas) return;
    const glm::vec2 pointer = engine::Input::PointerPosition();
    if (engine::Input::GetPointerDown()) {
        background->Object()->SetActive(true);
        canvas->ScreenPointToLocalPoint(pointer, anchorPointBG);
        background->SetAnchoredPosition(anchorPointBG);
    }
    // After a reset hides the background, a pointer still held is ignored until the next press.
    if (engine::Input::GetPointer() && background->Object()->ActiveInHierarchy()) {
        background->ScreenPointToLocalPoint(pointer, anchorPointJ);
        const float limit = 0.3f * background->Rect().Width();
        glm::vec2 lean = anchorPointJ;
        // With a background 200 wide the limit is 60: a lean of (90, 120), length 150, becomes
        // (36, 48).
        if (glm::length(lean) > limit) lean = glm::normalize(lean) * limit;
        handle->SetAnchoredPosition(lean);
        const glm::vec3 local = handle->LocalPosition();
        const glm::vec3 direction(local.x, 0.0f, local.y);
        // Normalizing a zero vector would divide by zero, so a centred handle gives no direction.
        MoveVector = glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec3(0.0f);
    }
    if (engine::Input::GetPointerUp()) ResetJoystick();
}

void DynamicJoystick::ResetJoystick() {
    if (engine::RectTransform* handle = _joystickHandle.Get()) handle->SetLocalPosition(glm::vec3(0.0f));
    if (engine::RectTransform* background = _joystickBG.Get()) background->Object()->SetActive(false);
    MoveVector = glm::vec3(0.0f);
}
