/*
 * Runs a small particle simulation in the element's own units. The emission clock decides when
 * pieces are due and calls back into Emit, which adds them to _particles; Simulate ages, moves and
 * removes them. Settings are read afresh on each step, so a change made while playing reaches the
 * clock at the next Simulate.
 */
#include "engine/ui/ui_particles.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The share of its life over which a piece fades out at the end.
constexpr float kFadeShare = 0.25f;

}  // namespace

float UiParticle::Fade() const {
    // With a lifetime of 2 s and an age of 1.75 s, 0.125 of the life is left, and 0.125 / 0.25
    // gives an opacity of 0.5.
    const float left = 1.0f - LifeFraction();
    return std::clamp(left / kFadeShare, 0.0f, 1.0f);
}

void UiParticles::Play() {
    _clock.Start(Emission(), [this](int count) { Emit(count); });
}

void UiParticles::Stop(bool clear) {
    _clock.Stop();
    if (clear) _particles.clear();
}

void UiParticles::OnEnable() {
    if (playOnEnable) Play();
}

void UiParticles::Update() { Simulate(GetWorld().Time().deltaTime); }

void UiParticles::OnDisable() { Stop(true); }

void UiParticles::Simulate(float dt) {
    if (dt <= 0.0f) return;

    // Slowed by drag, pulled by gravity, turned by spin; the ones past their lifetime go.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // Velocity is updated before position, so a piece moves with this step's speed. The floor of 0
    // on keep makes heavy drag or a long frame stop a piece instead of throwing it backwards.
    for (UiParticle& p : _particles) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(_particles, [](const UiParticle& p) { return p.age >= p.lifetime; });

    // Emission comes last, so new pieces start at age 0 and first move on the next step.
    _clock.Advance(dt, Emission(), [this](int count) { Emit(count); });
}

std::array<glm::vec2, 4> UiParticles::CornersOf(const UiParticle& piece) const {
    const float turn = glm::radians(piece.angle);
    const glm::vec2 across = glm::vec2(std::cos(turn), std::sin(turn)) * (startSize.x * 0.5f);
    const glm::vec2 up = glm::vec2(-std::sin(turn), std::cos(turn)) * (startSize.y * 0.5f);
    return {piece.position - across - up, piece.position - across + up, piece.position + across + up,
            piece.position + across - up};
}

void UiParticles::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= maxParticles) return;
        EmitOne();
    }
}

void UiParticles::EmitOne() {
    UiParticle p;
    p.lifetime = startLifetime;
    if (colors.size() > 1) p.color = colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    else if (!colors.empty()) p.color = colors.front();

    UiRect area;
    if (RectTransform* rect = GetRectTransform()) area = rect->LocalRect();
    p.position.x = area.min.x + Random::Value() * area.size.x;
    p.position.y = area.min.y + Random::Value() * area.size.y;

    const float heading = glm::radians(direction + Random::Range(-spread, spread));
    // Without the floor, a variation larger than startSpeed could give a negative speed and send
    // the piece the opposite way.
    const float speed = std::max(0.0f, startSpeed + Random::Range(-speedVariation, speedVariation));
    p.velocity = glm::vec2(std::sin(heading), std::cos(heading)) * speed;
    p.spin = Random::Range(-maxSpin, maxSpin);
    _particles.push_back(p);
}

}  // namespace engine
