/*
 * Builds tweens for transforms, floats and colours and hands them to a world's TweenSystem, which
 * does the stepping; nothing here keeps state between calls. The public functions are thin: they
 * pick a channel, fill in the arguments a shared helper needs and return its handle. Tweens on a
 * Transform run in that transform's world, while value and colour tweens run in the current world
 * and come back as an empty Tween when there is none. Shakes work out their whole path of random
 * swings up front, before the tween starts.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/tween/tween_spec.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine::Tweens {

namespace {

// Every transform tween ends up here. The spec keeps a bare pointer to the transform, and the
// transform also decides which world runs the tween. Of() stops the process when that world has no
// TweenSystem, so there is no null to check.
Tween StartOn(Transform& transform, TweenSpec spec, float seconds) {
    spec.transform = &transform;
    return TweenSystem::Of(transform.GetWorld()).Start(std::move(spec), seconds);
}

// The tween system of the current world, where value tweens run.
TweenSystem* CurrentSystem() {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("A value tween was started with no world to run it");
        return nullptr;
    }
    return &TweenSystem::Of(*world);
}

Tween StartOnCurrentWorld(TweenSpec spec, float seconds) {
    TweenSystem* system = CurrentSystem();
    return system ? system->Start(std::move(spec), seconds) : Tween{};
}

Tween Vector(Transform& transform, TweenChannel channel, glm::vec3 end, std::uint8_t axes, float seconds) {
    TweenSpec spec;
    spec.channel = channel;
    spec.endVector = end;
    spec.axes = axes;
    return StartOn(transform, std::move(spec), seconds);
}

// Tweens one component, with axis 0, 1 or 2 for x, y or z. The mask has just that component's bit
// set, so the zeros left in the other components are not taken as end values: axis 1 with end 5
// gives (0, 5, 0) and mask 2.
Tween Axis(Transform& transform, TweenChannel channel, int axis, float end, float seconds) {
    glm::vec3 ends(0.0f);
    ends[axis] = end;
    return Vector(transform, channel, ends, static_cast<std::uint8_t>(1u << axis), seconds);
}

// Stores the end both as the Euler angles given and as a quaternion, since the angles can hold
// turns beyond a full circle that the quaternion cannot, and the mode goes along with them.
Tween Rotation(Transform& transform, TweenChannel channel, glm::vec3 end, float seconds, RotateMode mode) {
    TweenSpec spec;
    spec.channel = channel;
    spec.rotateMode = mode;
    spec.endVector = end;
    spec.endRotation = QuatFromEuler(end);
    return StartOn(transform, std::move(spec), seconds);
}

// A quaternion end carries no count of turns, so the mode is fixed to Fast and endVector keeps its
// default.
Tween Rotation(Transform& transform, TweenChannel channel, glm::quat end, float seconds) {
    TweenSpec spec;
    spec.channel = channel;
    spec.rotateMode = RotateMode::Fast;
    spec.endRotation = end;
    return StartOn(transform, std::move(spec), seconds);
}

// A direction drawn evenly over the unit sphere.
glm::vec3 RandomDirection() {
    // Drawing z evenly, rather than a latitude angle, keeps directions from crowding at the poles,
    // because equal slices of z cover equal areas of a sphere. r is the radius of the circle at
    // that height: z = 0.6 gives r = 0.8. The max keeps rounding from putting a negative number
    // under the root.
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = glm::radians(Random::Range(0.0f, 360.0f));
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// `direction` turned by up to `degrees` about a random axis across it.
glm::vec3 Deviate(glm::vec3 direction, float degrees) {
    glm::vec3 across = glm::cross(direction, RandomDirection());
    // The cross product vanishes when the random direction is nearly parallel to this one, and
    // normalizing it would give NaN. The y axis is tried next; if direction is itself vertical
    // that fails too, and x is then square to it.
    if (glm::length(across) < 1e-4f) across = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(across) < 1e-4f) across = glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = glm::radians(Random::Range(-degrees, degrees));
    return glm::angleAxis(angle, glm::normalize(across)) * direction;
}

// The points a shake swings through: each swing heads roughly back the way
// the last one came (within `randomness` degrees), as long as the largest
// strength and never more than the strength of each axis, so an axis with no
// strength stays still. The last point is zero: the shake ends where it began.
std::vector<glm::vec3> ShakePath(float seconds, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // vibrato counts swings per second: 10 over 0.5 seconds gives 5 points. At least 2 are kept,
    // so there is one real swing before the closing zero and the fade below never divides by zero.
    const int swings = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * seconds)));
    const float largest = std::max({std::abs(strength.x), std::abs(strength.y), std::abs(strength.z)});
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<glm::vec3> path(static_cast<std::size_t>(swings), glm::vec3(0.0f));
    glm::vec3 direction = RandomDirection();
    // Stops one short of the end, leaving the last point at the zero it was filled with.
    for (int i = 0; i + 1 < swings; ++i) {
        // Turns the unit direction and not the finished swing, so scaling, clamping and fading
        // never feed into the next heading. With randomness 0 the swings go straight back and
        // forth.
        if (i > 0) direction = Deviate(-direction, randomness);
        glm::vec3 swing = direction * strength;
        // Weighting by strength shortens the swing, so it is stretched back before the clamp.
        // Strength (3, 1, 0) and direction (0.6, 0.8, 0) give (1.8, 0.8, 0), stretched to about
        // (2.74, 1.22, 0) and clamped to (2.74, 1, 0). A zero swing is skipped, as it cannot be
        // normalized.
        if (glm::length(swing) > 0.0f) swing = glm::normalize(swing) * largest;
        // The abs lets a strength be negative; without it the lower bound could exceed the upper
        // one.
        swing = glm::clamp(swing, -glm::abs(strength), glm::abs(strength));
        // With 5 points the fade gives 1, 0.75, 0.5 and 0.25, and the closing zero continues the
        // same slope.
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        path[static_cast<std::size_t>(i)] = swing * amplitude;
    }
    return path;
}

Tween Shake(Transform& transform, TweenChannel channel, float seconds, glm::vec3 strength, int vibrato,
            float randomness, bool fadeOut) {
    TweenSpec spec;
    spec.channel = channel;
    spec.ease = Ease::Linear;  // the swings carry their own easing
    spec.shakePath = ShakePath(seconds, strength, vibrato, randomness, fadeOut);
    return StartOn(transform, std::move(spec), seconds);
}

// Goes through StartFloat, which needs no TweenSpec. `start` counts only when getter is empty.
Tween Value(std::function<float()> getter, float start, FloatSetter setter, float end, float seconds,
            bool clamp01) {
    TweenSystem* system = CurrentSystem();
    return system ? system->StartFloat(std::move(getter), std::move(setter), start, end, seconds, clamp01) : Tween{};
}

// Callers supply either a getter or a start colour and fill the other with a null or a default
// Color; both travel in the spec.
Tween Colour(std::function<Color()> getter, Color start, std::function<void(Color)> setter, Color end,
             float seconds) {
    TweenSpec spec;
    spec.channel = TweenChannel::Color;
    spec.getColor = std::move(getter);
    spec.setColor = std::move(setter);
    spec.startColor = start;
    spec.endColor = end;
    return StartOnCurrentWorld(std::move(spec), seconds);
}

}  // namespace

Tween Move(Transform& t, glm::vec3 end, float seconds) {
    return Vector(t, TweenChannel::Position, end, kAllAxes, seconds);
}
Tween MoveX(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::Position, 0, end, seconds); }
Tween MoveY(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::Position, 1, end, seconds); }
Tween MoveZ(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::Position, 2, end, seconds); }

Tween LocalMove(Transform& t, glm::vec3 end, float seconds) {
    return Vector(t, TweenChannel::LocalPosition, end, kAllAxes, seconds);
}
Tween LocalMoveX(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalPosition, 0, end, seconds); }
Tween LocalMoveY(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalPosition, 1, end, seconds); }
Tween LocalMoveZ(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalPosition, 2, end, seconds); }

Tween Rotate(Transform& t, glm::vec3 end, float seconds, RotateMode mode) {
    return Rotation(t, TweenChannel::Rotation, end, seconds, mode);
}
Tween Rotate(Transform& t, glm::quat end, float seconds) { return Rotation(t, TweenChannel::Rotation, end, seconds); }
Tween LocalRotate(Transform& t, glm::vec3 end, float seconds, RotateMode mode) {
    return Rotation(t, TweenChannel::LocalRotation, end, seconds, mode);
}
Tween LocalRotate(Transform& t, glm::quat end, float seconds) {
    return Rotation(t, TweenChannel::LocalRotation, end, seconds);
}

Tween Scale(Transform& t, glm::vec3 end, float seconds) {
    return Vector(t, TweenChannel::LocalScale, end, kAllAxes, seconds);
}
Tween Scale(Transform& t, float end, float seconds) { return Scale(t, glm::vec3(end), seconds); }
Tween ScaleX(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalScale, 0, end, seconds); }
Tween ScaleY(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalScale, 1, end, seconds); }
Tween ScaleZ(Transform& t, float end, float seconds) { return Axis(t, TweenChannel::LocalScale, 2, end, seconds); }

Tween ShakeRotation(Transform& t, float seconds, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, TweenChannel::ShakeRotation, seconds, strength, vibrato, randomness, fadeOut);
}
// One strength for all axes makes each swing that long already, so the stretch and clamp in
// ShakePath leave it as it is, rounding aside.
Tween ShakeRotation(Transform& t, float seconds, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(t, seconds, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float seconds, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, TweenChannel::ShakePosition, seconds, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float seconds, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, seconds, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// The 0 is a filler for the unused start value.
Tween To(std::function<float()> getter, FloatSetter setter, float end, float seconds) {
    return Value(std::move(getter), 0.0f, std::move(setter), end, seconds, false);
}
Tween Float(float start, float end, float seconds, FloatSetter setter) {
    return Value(nullptr, start, std::move(setter), end, seconds, false);
}
// Runs in the current world, not looked up from target. With a null target nothing ties the tween
// to an object's life, so the float must outlive it.
Tween Float(float start, float end, float seconds, float* value, SceneObject* target) {
    TweenSystem* system = CurrentSystem();
    return system ? system->StartFloat(value, start, end, seconds, target) : Tween{};
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float seconds) {
    return Colour(std::move(getter), Color(), std::move(setter), end, seconds);
}
Tween Tint(Color start, Color end, float seconds, std::function<void(Color)> setter) {
    return Colour(nullptr, start, std::move(setter), end, seconds);
}
// Differs from the float To only in turning clamp01 on.
Tween Fade(std::function<float()> getter, FloatSetter setter, float end, float seconds) {
    return Value(std::move(getter), 0.0f, std::move(setter), end, seconds, true);
}
Tween Fade(float start, float end, float seconds, FloatSetter setter) {
    return Value(nullptr, start, std::move(setter), end, seconds, true);
}

// Looks only in the target's own world. It uses GetSystem rather than Of(), so a world without
// tweens gives 0 instead of stopping the process. A null or dead target also gives 0, but the
// pointer itself must still be valid, since Alive() is called through it.
int KillTweensOf(SceneObject* target, bool complete) {
    if (!target || !target->Alive()) return 0;
    TweenSystem* system = target->GetWorld().GetSystem<TweenSystem>();
    return system ? system->KillTweensOf(target, complete) : 0;
}

}  // namespace engine::Tweens
