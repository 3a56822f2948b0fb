// InputManager: turns a finger's drag into two steering values for this frame,
// -1..1 each: the drag since the last frame over the sensitivity. Without a
// drag the "Horizontal" and "Vertical" axes (arrow keys) steer instead.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/framework/singleton.hpp"

namespace Halvane::Scripts::Managers {

class InputManager : public Singleton<InputManager> {
public:
    float TouchX = 0.0f;
    float TouchY = 0.0f;
    float SensitivityX = 0.0f;  // pixels of drag in one frame that steer fully; scene data gives it (above 0)
    float SensitivityY = 0.0f;

    // Read before the pieces it steers move this frame.
    int ExecutionOrder() const override { return -500; }
    void Update() override;
    bool Pressed() const { return _isPressed; }

    template <class B> static void Reflect(B& t) {
        t.Field("SensitivityX", &InputManager::SensitivityX, Positive);
        t.Field("SensitivityY", &InputManager::SensitivityY, Positive);
    }

private:
    static std::string Positive(float value) { return value > 0.0f ? "" : "must be above 0 (pixels of drag for full steering)"; }

    bool _isPressed = false;
    glm::vec3 _startingPosition{0.0f};
};

}  // namespace Halvane::Scripts::Managers
