/*
 * Moves and turns an object towards its target, one step per update. The three update callbacks
 * each test UpdateMode, so a follower advances in just one of them, through Follow, which turns
 * first and then moves. The movers build a goal from the target's position plus Offset, with
 * locked axes held, and StepLength decides how much of the way to cover. Initialization stores the
 * start pose that world following needs for its locked axes, so it has to run first. ChasesItself
 * works apart from this, searching for followers whose movement would carry the goal along.
 */
#include "game/framework/follower.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace {
constexpr float kTiny = 0.00001f;
}

engine::RuleBroken Follower::ChasesItself() const {
    // Whatever moves a target or one of its parents moves the goal of who follows it. From
    // this follower, through the followers that move its target, and theirs, and so on.
    std::vector<const Follower*> reached{this};
    // Walked by index because push_back below may move the storage, which would leave an iterator
    // dangling.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        for (const engine::Transform* t = reached[next]->Target.Get(); t; t = t->Parent()) {
            for (const auto& component : t->Object()->Components()) {
                const auto* mover = dynamic_cast<const Follower*>(component.get());
                if (!mover) continue;
                // Tested before the duplicate check: this follower is the first entry in the list,
                // so the other order would skip it and miss the loop.
                if (mover == this)
                    return {"Target", next == 0 ? "a follower cannot follow its own object or one inside it"
                                                : "followers follow one another round in a loop"};
                // Two other followers that chase each other would otherwise be added in turn
                // without end.
                if (std::find(reached.begin(), reached.end(), mover) != reached.end()) continue;
                // The list may hold this follower and 64 others; finding one more ends the search
                // with a refusal.
                if (reached.size() > static_cast<std::size_t>(kLongestChain))
                    return {"Target", "followers follow one another more than " + std::to_string(kLongestChain) +
                                          " deep"};
                reached.push_back(mover);
            }
        }
    }
    return {};
}

void Follower::Update() {
    if (UpdateMode == Modes::EveryFrame) Follow(engine::Time::deltaTime());
}

void Follower::FixedUpdate() {
    if (UpdateMode == Modes::EveryPhysicsStep) Follow(engine::Time::fixedDeltaTime());
}

void Follower::LateUpdate() {
    if (UpdateMode == Modes::AfterFrame) Follow(engine::Time::deltaTime());
}

void Follower::Follow(float elapsed) {
    if (!Target) return;
    // The turn comes first because the local move goes along the object's own axes, which this
    // changes.
    FollowTargetRotation(elapsed);
    if (Type == FollowType::World) FollowTargetPosition(elapsed);
    else FollowLocalTargetPosition(elapsed);
}

void Follower::Initialization() {
    SetInitialPosition();
    SetOffset();
}

// Locked axes in world following now hold the place where the object stands at this call, not
// where it first started.
void Follower::StartFollowing() {
    FollowPosition = true;
    SetInitialPosition();
}

void Follower::SetInitialPosition() {
    const engine::Transform& transform = GetTransform();
    _initialLocalPosition = transform.LocalPosition();
    _initialPosition = transform.Position();
    _initialRotation = transform.Rotation();
    _lastTargetPosition = _initialPosition;
}

// A measured axis replaces the Offset set for it: own x 3 and target x 1 give 2. An unmeasured z
// loses 0.8 on every call, so repeated calls add up. Without a target nothing changes.
void Follower::SetOffset() {
    const engine::Transform* target = Target.Get();
    if (!target) return;
    const glm::vec3 own = GetTransform().Position();
    const glm::vec3 theirs = target->Position();
    if (AddInitialDistanceXToXOffset) Offset.x = own.x - theirs.x;
    if (AddInitialDistanceYToYOffset) Offset.y = own.y - theirs.y;
    // Without the z distance the follower sits a little nearer the target than the offset says.
    if (AddInitialDistanceZToZOffset) Offset.z = own.z - theirs.z;
    else Offset.z -= 0.8f;
}

float Follower::StepLength(float distance, float elapsed) const {
    // At speed 10, an update of 0.02 s covers 0.2 of the way, 2 units out of 10. The clamp stops a
    // long update from overshooting: 0.3 s would otherwise give 3 times the distance.
    float step = InterpolatePosition ? distance * std::clamp(elapsed * FollowPositionSpeed, 0.0f, 1.0f) : distance;
    // The test uses the distance left after the step. With a minimum of 1, a step of 0.22 from 1.1
    // would leave 0.88, so the object stays put.
    if (UseMinimumDistanceBeforeFollow && distance - step < MinimumDistanceBeforeFollow) step = 0.0f;
    // The leash is checked last and wins over the dead zone.
    if (UseMaximumDistance && distance - step >= MaximumDistance) step = distance - MaximumDistance;
    return step;
}

void Follower::FollowTargetPosition(float elapsed) {
    const engine::Transform* target = Target.Get();
    if (!target || !FollowPosition) return;
    engine::Transform& transform = GetTransform();
    _newTargetPosition = target->Position() + Offset;
    // A locked axis goes back to its stored start value, even if something else has moved the
    // object along it.
    if (!FollowPositionX) _newTargetPosition.x = _initialPosition.x;
    if (!FollowPositionY) _newTargetPosition.y = _initialPosition.y;
    if (!FollowPositionZ) _newTargetPosition.z = _initialPosition.z;
    const glm::vec3 position = transform.Position();
    const float distance = glm::distance(position, _newTargetPosition);
    // Dividing by a distance of zero would put NaN into the position, so at the goal the direction
    // is zero.
    _direction = distance > kTiny ? (_newTargetPosition - position) / distance : glm::vec3(0.0f);
    transform.SetPosition(position + _direction * StepLength(distance, elapsed));
}

// Skips the blend, the dead zone and the leash, and leaves the rotation alone.
void Follower::SnapToTarget() {
    const engine::Transform* target = Target.Get();
    if (!target || !FollowPosition || Type != FollowType::World) return;
    glm::vec3 goal = target->Position() + Offset;
    if (!FollowPositionX) goal.x = _initialPosition.x;
    if (!FollowPositionY) goal.y = _initialPosition.y;
    if (!FollowPositionZ) goal.z = _initialPosition.z;
    GetTransform().SetPosition(goal);
    _direction = glm::vec3(0.0f);
}

void Follower::FollowLocalTargetPosition(float elapsed) {
    const engine::Transform* target = Target.Get();
    if (!target || !FollowPosition) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    _newTargetPosition = target->Position() + Offset;
    // Unlike world following, a locked axis takes the current local value, so it adds nothing to
    // the distance or direction.
    if (!FollowPositionX) _newTargetPosition.x = local.x;
    if (!FollowPositionY) _newTargetPosition.y = local.y;
    if (!FollowPositionZ) _newTargetPosition.z = local.z;
    // Measured from the local position to the world goal, and moved along the object's own axes.
    const float distance = glm::distance(local, _newTargetPosition);
    _direction = distance > kTiny ? (_newTargetPosition - local) / distance : glm::vec3(0.0f);
    transform.Translate(_direction * StepLength(distance, elapsed), engine::Space::Self);
}

void Follower::FollowTargetRotation(float elapsed) {
    const engine::Transform* target = Target.Get();
    if (!target || !FollowRotation) return;
    engine::Transform& transform = GetTransform();
    _newTargetRotation = target->Rotation();
    if (!InterpolateRotation) {
        transform.SetRotation(_newTargetRotation);
        return;
    }
    const float t = std::clamp(elapsed * FollowRotationSpeed, 0.0f, 1.0f);
    glm::quat from = transform.Rotation();
    // A quaternion and its negative are the same rotation. Flipping one also keeps the blend of
    // two unit quaternions well away from zero length, so normalize has something to divide by.
    if (glm::dot(from, _newTargetRotation) < 0.0f) from = -from;  // the short way round
    // A straight blend of the four numbers, made a rotation again.
    const glm::quat& to = _newTargetRotation;
    const glm::quat blended(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                            from.z + (to.z - from.z) * t);
    transform.SetRotation(glm::normalize(blended));
}
