// UiParticles: confetti drawn as part of the interface, at the element's place
// in its canvas's drawing order: over a backdrop drawn before it, under the
// captions and buttons drawn after it. An effect in the game world is always
// drawn under the whole interface, so a celebration shown behind a dimmed
// screen needs this one.
//
// The pieces live in the element's own units (canvas units), so the effect
// keeps its proportions on every screen. While it plays it emits a burst at
// the start of each cycle and a steady rate, each piece from a random point of
// the element's rectangle, flying at startSpeed (give or take speedVariation)
// in a direction within `spread` degrees either side of `direction` (0 is up,
// 90 is right, 180 is down). Pieces fall under gravity, are slowed by drag
// (a share of their speed per second, so they flutter down at a steady pace),
// turn at their own spin, and fade out over the last quarter of their life.
//
// Per piece the draws are, in this order: the colour (only when colors lists
// more than one), the point (x, then y), the direction, the speed, the spin.
// They come from the shared engine::Random, so a seeded run shows the same
// confetti every time.
//
// It takes no presses. Deactivating the object (or disabling the component)
// stops the effect and clears its pieces; with playOnEnable it starts again
// when shown.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/emission_clock.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

struct UiParticle {
    glm::vec2 position{0.0f};  // own units, from the element's pivot
    glm::vec2 velocity{0.0f};  // own units per second
    float age = 0.0f;          // seconds since emission
    float lifetime = 1.0f;     // seconds it lives in all
    float angle = 0.0f;        // degrees, counter-clockwise
    float spin = 0.0f;         // degrees per second
    Color color = Color::White();

    // Fraction of its life gone, 0..1.
    float LifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    // Its opacity now: whole, then fading to nothing over the last quarter of its life.
    float Fade() const;
};

class UiParticles : public Graphic {
public:
    UiParticles() { raycastTarget = false; }

    // Starts a cycle (with its burst) unless already emitting.
    void Play();
    // Stops emitting; live pieces play out, or vanish at once with clear.
    void Stop(bool clear = false);
    bool IsPlaying() const { return _clock.Running(); }
    // The live pieces, oldest first.
    const std::vector<UiParticle>& Particles() const { return _particles; }

    // Advances the effect by dt scaled seconds (Update does this every frame).
    void Simulate(float dt);
    // The corners of a piece in own units, turned by its angle: bottom-left, top-left, top-right,
    // bottom-right of the startSize rectangle around its position.
    std::array<glm::vec2, 4> CornersOf(const UiParticle& piece) const;

    // ---- Settings (scene data)
    float duration = 1.0f;           // seconds of one emission cycle
    bool loop = false;               // start a new cycle when one ends
    float rate = 0.0f;               // pieces per second while emitting
    int burst = 0;                   // pieces at the start of each cycle
    float direction = 0.0f;          // degrees clockwise from up
    float spread = 180.0f;           // degrees either side of the direction
    float startSpeed = 300.0f;       // own units per second
    float speedVariation = 0.0f;     // the speed is drawn from startSpeed +- this
    glm::vec2 gravity{0.0f, -900.0f};  // own units per second squared
    float drag = 0.0f;               // share of the velocity lost per second
    glm::vec2 startSize{16.0f, 28.0f};  // width and height of a piece, own units
    float startLifetime = 2.0f;      // seconds
    float maxSpin = 360.0f;          // each piece turns at up to this many degrees per second, either way
    std::vector<Color> colors{Color::White()};  // each piece picks one
    bool playOnEnable = true;        // Play when shown
    int maxParticles = 500;          // emission beyond this many live pieces is dropped

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("duration", &UiParticles::duration);
        t.Field("loop", &UiParticles::loop);
        t.Field("rate", &UiParticles::rate);
        t.Field("burst", &UiParticles::burst);
        t.Field("direction", &UiParticles::direction);
        t.Field("spread", &UiParticles::spread);
        t.Field("startSpeed", &UiParticles::startSpeed);
        t.Field("speedVariation", &UiParticles::speedVariation);
        t.Field("gravity", &UiParticles::gravity);
        t.Field("drag", &UiParticles::drag);
        t.Field("startSize", &UiParticles::startSize);
        t.Field("startLifetime", &UiParticles::startLifetime);
        t.Field("maxSpin", &UiParticles::maxSpin);
        t.Field("colors", &UiParticles::colors);
        t.Field("color", &UiParticles::color);
        t.Field("playOnEnable", &UiParticles::playOnEnable);
        t.Field("maxParticles", &UiParticles::maxParticles);
    }

private:
    EmissionClock::Settings Emission() const { return {duration, loop, rate, burst}; }
    void Emit(int count);
    void EmitOne();

    std::vector<UiParticle> _particles;
    EmissionClock _clock;
};

}  // namespace engine
