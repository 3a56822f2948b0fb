// Morvo::Visual::Rotate: the publisher toolkit's spinner. It turns its object
// about its own axes by eulerAngles x speed degrees per second.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace Morvo::Visual {

class Rotate : public engine::Component {
public:
    float speed = 0.0f;               // multiplier of eulerAngles
    glm::vec3 eulerAngles{0.0f};      // degrees per second per unit of speed, about local X, Y, Z

    // Turns by eulerAngles x speed x the frame time, about the object's own axes.
    void Update() override;

    template <class B> static void Reflect(B& t) {
        t.Field("speed", &Rotate::speed);
        t.Field("eulerAngles", &Rotate::eulerAngles);
    }
};

}  // namespace Morvo::Visual
