// Follower: moves (and turns) its object towards a target plus an offset, at once
// or smoothly, with per-axis locks, a dead zone and a leash. The runner's camera
// follows the character with it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_table.hpp"

// How the follower measures and moves. There is no 0: anything but World follows the local way.
enum class FollowType { World = 1, Local = 2 };

class Follower : public engine::Component {
public:
    enum class Modes { EveryFrame = 0, EveryPhysicsStep = 1, AfterFrame = 2 };

    bool FollowPosition = true;
    bool FollowRotation = true;
    engine::Ref<engine::Transform> Target;
    FollowType Type = static_cast<FollowType>(0);
    glm::vec3 Offset{0.0f};
    bool AddInitialDistanceXToXOffset = false;
    bool AddInitialDistanceYToYOffset = false;
    bool AddInitialDistanceZToZOffset = false;
    bool InterpolatePosition = true;
    bool InterpolateRotation = true;
    float FollowPositionSpeed = 10.0f;  // blend rate per second
    float FollowRotationSpeed = 10.0f;
    Modes UpdateMode = Modes::EveryFrame;
    bool FollowPositionX = true;
    bool FollowPositionY = true;
    bool FollowPositionZ = true;
    bool UseMinimumDistanceBeforeFollow = false;
    float MinimumDistanceBeforeFollow = 1.0f;
    bool UseMaximumDistance = false;
    float MaximumDistance = 1.0f;

    void Start() override { Initialization(); }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Stores the start pose, then adjusts the offset; runs before the first frame.
    virtual void Initialization();
    // Freezes the position; rotation following goes on.
    virtual void StopFollowing() { FollowPosition = false; }
    // Follows the position again from a newly stored start pose (the offset stays).
    virtual void StartFollowing();
    virtual void SetInitialPosition();
    virtual void SetOffset();
    // Jumps straight to the place following leads to (world following): after the target
    // was moved a long way at once, such as a runner put back at the start of the road.
    void SnapToTarget();
    // One update each, over `elapsed` seconds.
    virtual void FollowLocalTargetPosition(float elapsed);
    virtual void FollowTargetPosition(float elapsed);
    virtual void FollowTargetRotation(float elapsed);

    glm::vec3 Direction() const { return _direction; }

    template <class B> static void Reflect(B& t) {
        t.Field("FollowPosition", &Follower::FollowPosition);
        t.Field("FollowRotation", &Follower::FollowRotation);
        t.Field("Target", &Follower::Target);
        t.Field("Type", &Follower::Type);
        t.Field("Offset", &Follower::Offset);
        t.Field("AddInitialDistanceXToXOffset", &Follower::AddInitialDistanceXToXOffset);
        t.Field("AddInitialDistanceYToYOffset", &Follower::AddInitialDistanceYToYOffset);
        t.Field("AddInitialDistanceZToZOffset", &Follower::AddInitialDistanceZToZOffset);
        t.Field("InterpolatePosition", &Follower::InterpolatePosition);
        t.Field("InterpolateRotation", &Follower::InterpolateRotation);
        t.Field("FollowPositionSpeed", &Follower::FollowPositionSpeed);
        t.Field("FollowRotationSpeed", &Follower::FollowRotationSpeed);
        t.Field("UpdateMode", &Follower::UpdateMode);
        t.Field("FollowPositionX", &Follower::FollowPositionX);
        t.Field("FollowPositionY", &Follower::FollowPositionY);
        t.Field("FollowPositionZ", &Follower::FollowPositionZ);
        t.Field("UseMinimumDistanceBeforeFollow", &Follower::UseMinimumDistanceBeforeFollow);
        t.Field("MinimumDistanceBeforeFollow", &Follower::MinimumDistanceBeforeFollow, NotNegative);
        t.Field("UseMaximumDistance", &Follower::UseMaximumDistance);
        // A leash below 0 would throw the follower past its goal and back each frame.
        t.Field("MaximumDistance", &Follower::MaximumDistance, NotNegative);
        // Without a target a follower stays put; one told to measure its offset from the
        // target's start has nothing to measure from, which is a wiring mistake.
        t.Rule([](const Follower& f) {
            const bool measures = f.AddInitialDistanceXToXOffset || f.AddInitialDistanceYToYOffset ||
                                  f.AddInitialDistanceZToZOffset;
            return measures && !f.Target ? engine::RuleBroken{"Target", "a follower that takes its offset from the "
                                                                        "target's start needs a target"}
                                         : engine::RuleBroken{};
        });
        // A follower whose goal moves with it chases it for ever, off the road and out of the world.
        t.Rule([](const Follower& f) { return f.ChasesItself(); });
    }

    // Followers following one another further than this are refused: deeper than any scene
    // needs, and it keeps the look for a loop short however many followers a file holds.
    static constexpr int kLongestChain = 64;
    // Why this follower's goal would move whenever it moves (its target is its own object or
    // inside it, or followers follow one another round to it), or an empty reason.
    engine::RuleBroken ChasesItself() const;

private:
    static const char* NotNegative(float v) { return v >= 0.0f ? "" : "must not be below 0 (world units)"; }
    void Follow(float elapsed);
    // The step towards a goal `distance` away, after the blend, the dead zone and the leash.
    float StepLength(float distance, float elapsed) const;

    glm::vec3 _newTargetPosition{0.0f};
    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _initialLocalPosition{0.0f};
    glm::vec3 _lastTargetPosition{0.0f};
    glm::vec3 _direction{0.0f};
    glm::quat _newTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Declared for scenes that name it; it has no behaviour.
class PositionRecordFollower : public engine::Component {};
