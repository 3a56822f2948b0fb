/*
 * Spins and orbits the object from the one update callback that UpdateMode selects. Start makes
 * the first random draws and may start a routine that repeats them. Orbit rebuilds the circle from
 * the centre's present position on each call, so a moving centre is followed, and leaves its
 * intermediate results in the public fields.
 */
#include "game/framework/auto_rotater.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace Halvane::Scripts::Helpers {

namespace {
constexpr float kTiny = 0.00001f;

glm::vec3 RandomBetween(glm::vec3 low, glm::vec3 high) {
    const float x = engine::Random::Range(low.x, high.x);
    const float y = engine::Random::Range(low.y, high.y);
    const float z = engine::Random::Range(low.z, high.z);
    return {x, y, z};
}

// Gives zero for a vector no longer than kTiny instead of dividing by almost nothing; Orbit relies
// on this for a zero axis and for an object sitting on its centre.
glm::vec3 UnitOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}
}  // namespace

void AutoRotater::Start() {
    _randomOrbitCenterOffset = RandomBetween(MinOrbitCenterOffset, MaxOrbitCenterOffset);
    RotationPlane = Plane{};
    if (RandomOrbitRadius) ResetRandomOrbit();
    if (RandomRotation) ResetRandomRotation();
    if (ResetRandom) StartRoutine(ResetRandomValues());
}

void AutoRotater::Update() {
    if (UpdateMode == UpdateModes::EveryFrame) Rotate(engine::Time::deltaTime());
}

void AutoRotater::FixedUpdate() {
    if (UpdateMode == UpdateModes::EveryPhysicsStep) Rotate(engine::Time::fixedDeltaTime());
}

void AutoRotater::LateUpdate() {
    if (UpdateMode == UpdateModes::AfterFrame) Rotate(engine::Time::deltaTime());
}

// The flag is read again after each wait, so clearing it ends the routine; setting it later does
// not restart it, as only Start does that.
engine::Routine AutoRotater::ResetRandomValues() {
    // The first re-draw comes at once; each one draws the spin whether or not RandomRotation is set.
    while (ResetRandom) {
        ResetRandomOrbit();
        ResetRandomRotation();
        co_await engine::Wait{ResetRandomInterval};
    }
}

void AutoRotater::ResetRandomOrbit() {
    _randomOrbitCenterOffset = RandomBetween(MinOrbitCenterOffset, MaxOrbitCenterOffset);
    if (RandomOrbitRadius) OrbitRadius = engine::Random::Range(MinOrbitRadius, MaxOrbitRadius);
}

void AutoRotater::ResetRandomRotation() { RotationSpeed = RandomBetween(MinRotationSpeed, MaxRotationSpeed); }

void AutoRotater::Rotate(float elapsed) {
    if (Rotating) GetTransform().Rotate(RotationSpeed * elapsed, ToEngineSpace(RotationSpace));
    if (Orbiting) Orbit(elapsed);
}

void AutoRotater::Orbit(float elapsed) {
    const engine::Transform* centre = OrbitCenterTransform.Get();
    if (!centre) {
        // Nothing to circle: the object only spins. Said once, so a scene mistake is found.
        if (!_warnedNoCentre) engine::Log::Warning("AutoRotater orbits without an OrbitCenterTransform", Object());
        _warnedNoCentre = true;
        return;
    }
    engine::Transform& transform = GetTransform();
    OrbitCenter = centre->Position() + _randomOrbitCenterOffset;
    WorldRotationAxis = AdditiveOrbitRotation ? centre->Rotation() * OrbitRotationAxis : OrbitRotationAxis;
    const glm::vec3 normal = UnitOrZero(WorldRotationAxis);
    // The plane passes through the centre: normal (0, 1, 0) and centre (0, 2, 0) give distance -2,
    // so an object at y 5 snaps to y 2.
    RotationPlane = Plane{normal, -glm::dot(normal, OrbitCenter)};
    SnappedPosition = RotationPlane.ClosestPoint(transform.Position());
    Radius = UnitOrZero(SnappedPosition - OrbitCenter) * OrbitRadius;
    // A zero axis gives no direction to turn about, so the identity is used and the object is
    // merely drawn to its radius.
    _newRotation = normal == glm::vec3(0.0f)
                       ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                       : glm::angleAxis(glm::radians(OrbitRotationSpeed * elapsed), normal);
    _desiredOrbitPosition = OrbitCenter + _newRotation * Radius;
    // The share of the remaining gap closed in this update: a correction speed of 10 over 0.02
    // seconds gives 0.2. A 0.5 second frame would give 5, and the clamp to 1 makes it land on the
    // target instead of overshooting.
    const float pull = std::clamp(OrbitCorrectionSpeed * elapsed, 0.0f, 1.0f);
    transform.SetPosition(glm::mix(transform.Position(), _desiredOrbitPosition, pull));
}

}  // namespace Halvane::Scripts::Helpers
