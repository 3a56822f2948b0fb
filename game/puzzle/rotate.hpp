// Rotate: spins its object about its own forward (local Z) axis at a steady
// rate, on the smoothed frame time so a hitch does not make it jump.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

class Rotate : public engine::Component {
public:
    float rotateSpeed = 360.0f;  // degrees per second, authored 0 to 360

    // Takes the spin from rotateSpeed.
    void Start() override;
    // Turns by the spin times the smoothed frame time, about the object's own axes.
    void Update() override;

    template <class B> static void Reflect(B& t) { t.Field("rotateSpeed", &Rotate::rotateSpeed); }

private:
    glm::vec3 _rotate{0.0f};  // degrees per second about local X, Y, Z
};
