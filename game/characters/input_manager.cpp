/*
 * Rebuilds both steering values from zero each frame, first from the drag and then, for a value
 * still zero, from the axes. Only the press flag and the last measured pointer position carry over
 * between frames.
 */
#include "game/characters/input_manager.hpp"

#include <algorithm>

#include "engine/input/input.hpp"

namespace Halvane::Scripts::Managers {

void InputManager::Update() {
    TouchX = 0.0f;
    TouchY = 0.0f;
    const glm::vec3 pointer(engine::Input::PointerPosition(), 0.0f);
    if (engine::Input::GetPointerDown()) {
        _startingPosition = pointer;
        _isPressed = true;
    }
    if (engine::Input::GetPointerUp()) {
        _isPressed = false;
    } else if (_isPressed) {
        // The drag of this frame alone: the next frame measures from here.
        const glm::vec3 delta = pointer - _startingPosition;
        // The sensitivities are divisors, so both must be above zero. At 20, a drag of 5 pixels
        // gives 0.25 and one of 40 is clamped to 1.
        if (glm::length(delta) != 0.0f && SensitivityX > 0.0f && SensitivityY > 0.0f) {
            TouchX = std::clamp(delta.x / SensitivityX, -1.0f, 1.0f);
            TouchY = std::clamp(delta.y / SensitivityY, -1.0f, 1.0f);
            _startingPosition = pointer;
        }
    }
    if (TouchX == 0.0f) TouchX = engine::Input::GetAxis("Horizontal");
    if (TouchY == 0.0f) TouchY = engine::Input::GetAxis("Vertical");
}

}  // namespace Halvane::Scripts::Managers
