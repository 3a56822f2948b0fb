// Rotate: spins its object about its own forward (local Z) axis at a steady
// rate, on the smoothed frame time so a hitch does not make it jump. A scissor
// rolls about its length, and seen from above it would pass edge-on, a line a few
// pixels wide whose colour nobody can read: the roll never shows the face
// turned further than kMostRoll from flat (up or down); the turn through edge-on
// is made at once, and the spin waits there until its steady angle has caught up.
#pragma once

#include "engine/core/component.hpp"

class Rotate : public engine::Component {
public:
    float rotateSpeed = 360.0f;  // degrees per second, authored 0 to 360
    // The steepest roll shown, degrees from flat: the face keeps at least cos(kMostRoll)
    // (about a third) of its width.
    static constexpr float kMostRoll = 69.5f;

    // Takes the spin from rotateSpeed.
    void Start() override;
    // Turns by the spin times the smoothed frame time, about the object's own axes.
    void Update() override;

    // The roll shown for a steady angle (degrees, 0 to 360): the angle, or past edge-on the
    // far side of it when the angle lies within (90 - kMostRoll) of edge-on, spinning this way.
    static float ShownRoll(float angle, float speed);

    template <class B> static void Reflect(B& t) { t.Field("rotateSpeed", &Rotate::rotateSpeed); }

private:
    float _speed = 0.0f;  // degrees per second about local Z
    float _angle = 0.0f;  // the steady roll, degrees, 0 to 360
    float _shown = 0.0f;  // the roll shown, degrees, 0 to 360
};
