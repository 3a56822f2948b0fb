// AutoRotater: spins its object and/or makes it orbit a centre, with speeds,
// radius and centre offset that may be drawn at random at start and again at
// an interval. The cloth pickups and the runner's scenery turn with it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_table.hpp"
#include "game/framework/motion_space.hpp"

namespace Halvane::Scripts::Helpers {

class AutoRotater : public engine::Component {
public:
    enum class UpdateModes { EveryFrame = 0, AfterFrame = 1, EveryPhysicsStep = 2 };
    struct Plane {
        glm::vec3 normal{0.0f};  // unit length, or zero for the empty plane
        float distance = 0.0f;   // dot(normal, p) + distance = 0 on the plane
        glm::vec3 ClosestPoint(glm::vec3 point) const { return point - normal * (glm::dot(normal, point) + distance); }
    };

    UpdateModes UpdateMode = UpdateModes::EveryFrame;
    bool Rotating = true;
    Space RotationSpace = Space::Self;
    bool RandomRotation = false;
    glm::vec3 MinRotationSpeed{50.0f, 0.0f, 0.0f};  // degrees per second
    glm::vec3 MaxRotationSpeed{100.0f, 0.0f, 0.0f};
    glm::vec3 RotationSpeed{100.0f, 0.0f, 0.0f};
    bool Orbiting = false;
    bool AdditiveOrbitRotation = false;  // the orbit axis in the centre's own axes
    engine::Ref<engine::Transform> OrbitCenterTransform;
    glm::vec3 MinOrbitCenterOffset{0.0f};
    glm::vec3 MaxOrbitCenterOffset{0.0f};
    glm::vec3 OrbitRotationAxis{0.0f, 1.0f, 0.0f};
    float OrbitRotationSpeed = 10.0f;    // degrees per second
    float OrbitCorrectionSpeed = 10.0f;  // per second: how fast the object is pulled onto its circle
    bool RandomOrbitRadius = true;
    float MinOrbitRadius = 0.1f;
    float MaxOrbitRadius = 1.0f;
    float OrbitRadius = 3.0f;
    bool ResetRandom = false;
    float ResetRandomInterval = 5.0f;  // seconds

    // This update's orbit, kept for anyone drawing it.
    glm::vec3 OrbitCenter{0.0f};
    glm::vec3 WorldRotationAxis{0.0f};
    Plane RotationPlane;
    glm::vec3 SnappedPosition{0.0f};
    glm::vec3 Radius{0.0f};

    // Conditions for authoring displays.
    bool _checkRandomRotation() const { return Rotating && RandomRotation; }
    bool _checkNotRandomRotation() const { return Rotating && !RandomRotation; }
    bool _checkRandomOrbit() const { return Orbiting && RandomOrbitRadius; }
    bool _checkNotRandomOrbit() const { return Orbiting && !RandomOrbitRadius; }
    bool _checkRandom() const { return _checkRandomRotation() || _checkRandomOrbit(); }
    bool _checkRandomInterval() const { return ResetRandom && _checkRandom(); }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // One update of spin and orbit over `elapsed` seconds.
    virtual void Rotate(float elapsed);
    // Draws the centre offset, and the radius when RandomOrbitRadius.
    void ResetRandomOrbit();
    // Draws the spin speeds between their bounds.
    void ResetRandomRotation();
    glm::vec3 RandomOrbitCenterOffset() const { return _randomOrbitCenterOffset; }

    template <class B> static void Reflect(B& t) {
        t.Field("UpdateMode", &AutoRotater::UpdateMode);
        t.Field("Rotating", &AutoRotater::Rotating);
        t.Field("RotationSpace", &AutoRotater::RotationSpace);
        t.Field("RandomRotation", &AutoRotater::RandomRotation);
        t.Field("MinRotationSpeed", &AutoRotater::MinRotationSpeed);
        t.Field("MaxRotationSpeed", &AutoRotater::MaxRotationSpeed);
        t.Field("RotationSpeed", &AutoRotater::RotationSpeed);
        t.Field("Orbiting", &AutoRotater::Orbiting);
        t.Field("AdditiveOrbitRotation", &AutoRotater::AdditiveOrbitRotation);
        t.Field("OrbitCenterTransform", &AutoRotater::OrbitCenterTransform);
        t.Field("MinOrbitCenterOffset", &AutoRotater::MinOrbitCenterOffset);
        t.Field("MaxOrbitCenterOffset", &AutoRotater::MaxOrbitCenterOffset);
        t.Field("OrbitRotationAxis", &AutoRotater::OrbitRotationAxis);
        t.Field("OrbitRotationSpeed", &AutoRotater::OrbitRotationSpeed);
        t.Field("OrbitCorrectionSpeed", &AutoRotater::OrbitCorrectionSpeed);
        t.Field("RandomOrbitRadius", &AutoRotater::RandomOrbitRadius);
        t.Field("MinOrbitRadius", &AutoRotater::MinOrbitRadius);
        t.Field("MaxOrbitRadius", &AutoRotater::MaxOrbitRadius);
        t.Field("OrbitRadius", &AutoRotater::OrbitRadius);
        t.Field("ResetRandom", &AutoRotater::ResetRandom);
        t.Field("ResetRandomInterval", &AutoRotater::ResetRandomInterval);
        t.Rule([](const AutoRotater& r) {
            return r.Orbiting && !r.OrbitCenterTransform ? engine::RuleBroken{"OrbitCenterTransform", "an orbiting rotater needs a centre"}
                                                          : engine::RuleBroken{};
        });
    }

private:
    engine::Routine ResetRandomValues();
    void Orbit(float elapsed);

    glm::vec3 _randomOrbitCenterOffset{0.0f};
    glm::quat _newRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _desiredOrbitPosition{0.0f};
    bool _warnedNoCentre = false;
};

}  // namespace Halvane::Scripts::Helpers
