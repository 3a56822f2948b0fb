/*
 * Runs particles from emission to death. Update passes the frame's scaled time to Simulate, which
 * ages, moves and removes what lives, then advances the clock; the clock calls back into Emit with
 * a count, and EmitOne makes each particle. Because emission comes last, new particles are first
 * aged and moved by the next step.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

void ParticleEffect::Play() {
    _clock.Start(Emission(), [this](int count) { Emit(count); });
}

void ParticleEffect::Stop(bool clear) {
    _clock.Stop();
    if (clear) Clear();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::Update() { Simulate(GetWorld().Time().deltaTime); }

void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;

    // Age and move what lives; the ones past their lifetime go.
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts in this step: from rest, with
        // gravity -10 and dt 0.1, velocity becomes -1 and the particle moves -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Keeps the survivors in order, oldest first, and frees room under maxParticles before the
    // clock emits.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    _clock.Advance(dt, Emission(), [this](int count) { Emit(count); });
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= maxParticles) return;
        EmitOne();
    }
}

void ParticleEffect::EmitOne() {
    if (startLifetime <= 0.0f) return;
    Particle p;
    p.lifetime = startLifetime;
    p.size = startSize;
    // With an empty list the particle stays white.
    if (!startColor.empty()) {
        const int count = static_cast<int>(startColor.size());
        p.color = startColor[count > 1 ? static_cast<std::size_t>(Random::Range(0, count)) : 0];
    }

    const float two_pi = glm::two_pi<float>();
    glm::vec3 local_direction;
    glm::vec3 local_position;
    if (shape == ParticleShape::Cone) {
        // Drawing the cosine evenly spreads directions evenly over the cap; drawing the angle
        // would crowd them round the axis. A coneAngle of 60 draws from 0.5 to 1.
        const float cos_theta = Random::Range(std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f))), 1.0f);
        const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
        const float phi = Random::Range(0.0f, two_pi);
        local_direction = {sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
        // Area grows with the square of the radius, so the root keeps the disc evenly filled: a
        // draw of 0.25 lands at half the radius.
        const float rho = radius * std::sqrt(Random::Value());
        const float psi = Random::Range(0.0f, two_pi);
        local_position = {rho * std::cos(psi), rho * std::sin(psi), 0.0f};
    } else {
        const float z = Random::Range(-1.0f, 1.0f);
        const float phi = Random::Range(0.0f, two_pi);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        local_direction = {ring * std::cos(phi), ring * std::sin(phi), z};
        // The cube root does the same for a volume: 0.125 lands at half the radius.
        local_position = local_direction * (radius * std::cbrt(Random::Value()));
    }

    const Transform& t = GetTransform();
    p.position = t.TransformPoint(local_position);
    // Normalised after the transform, so the speed is startSpeed whatever length the direction
    // comes back with.
    p.velocity = glm::normalize(t.TransformDirection(local_direction)) * startSpeed;
    _particles.push_back(p);
}

}  // namespace engine
