// ParticleEffect: a small CPU particle system, the confetti of a cut rope.
// While it plays it emits particles (a burst at the start of each cycle and/or
// a steady rate), moves them in world space under gravity in scaled game time,
// and lets them die at the end of their lifetime; the renderer draws them as
// camera-facing squares. Random draws come from the shared engine::Random, so
// a seeded run emits the same particles every time.
//
// Per particle the draws are, in this order: the colour (only when startColor
// lists more than one), then the shape's direction and position.
// Sphere: directions over the whole sphere, from a point inside `radius`.
// Cone: directions within `coneAngle` of the object's +z forward, from a point
// on a disc of `radius` across the forward axis.
//
// Deactivating the object (or disabling the component) stops the effect and
// clears its particles; with playOnEnable it starts again when switched on.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/emission_clock.hpp"
#include "engine/math/color.hpp"

namespace engine {

enum class ParticleShape { Sphere = 0, Cone = 1 };

struct Particle {
    glm::vec3 position{0.0f};  // world units, world space
    glm::vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;          // seconds since emission
    float lifetime = 1.0f;     // seconds it lives in all
    float size = 0.1f;         // width of its square, world units
    Color color = Color::White();

    // Fraction of its life gone, 0..1 (for fading by the renderer).
    float LifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleEffect : public Component {
public:
    // Starts a cycle (with its burst) unless already emitting.
    void Play();
    // Stops emitting; live particles play out, or vanish at once with clear.
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear() { _particles.clear(); }
    // True while emitting.
    bool IsPlaying() const { return _clock.Running(); }
    // True while emitting or while any particle lives.
    bool IsAlive() const { return _clock.Running() || !_particles.empty(); }
    // The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the effect by dt scaled seconds (Update does this every frame).
    void Simulate(float dt);

    // ---- Settings (scene data)
    float duration = 1.0f;        // seconds of one emission cycle
    bool loop = false;            // start a new cycle when one ends
    float rate = 0.0f;            // particles per second while emitting
    int burst = 0;                // particles at the start of each cycle
    float startSpeed = 5.0f;      // world units per second
    float startSize = 0.1f;       // world units
    float startLifetime = 1.0f;   // seconds
    glm::vec3 gravity{0.0f};      // acceleration, world units per second squared
    std::vector<Color> startColor{Color::White()};  // each particle picks one
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.0f;          // size of the emitting volume or disc, world units
    float coneAngle = 25.0f;      // degrees from the forward axis (cone)
    bool playOnEnable = true;     // Play when switched on
    int maxParticles = 1000;      // emission beyond this many live particles is dropped

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    template <class B> static void Reflect(B& t) {
        t.Field("duration", &ParticleEffect::duration);
        t.Field("loop", &ParticleEffect::loop);
        t.Field("rate", &ParticleEffect::rate);
        t.Field("burst", &ParticleEffect::burst);
        t.Field("startSpeed", &ParticleEffect::startSpeed);
        t.Field("startSize", &ParticleEffect::startSize);
        t.Field("startLifetime", &ParticleEffect::startLifetime);
        t.Field("gravity", &ParticleEffect::gravity);
        t.Field("startColor", &ParticleEffect::startColor);
        t.Field("shape", &ParticleEffect::shape);
        t.Field("radius", &ParticleEffect::radius);
        t.Field("coneAngle", &ParticleEffect::coneAngle);
        t.Field("playOnEnable", &ParticleEffect::playOnEnable);
        t.Field("maxParticles", &ParticleEffect::maxParticles);
    }

private:
    EmissionClock::Settings Emission() const { return {duration, loop, rate, burst}; }
    void Emit(int count);
    void EmitOne();

    std::vector<Particle> _particles;
    EmissionClock _clock;
};

}  // namespace engine
