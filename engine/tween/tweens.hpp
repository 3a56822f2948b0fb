// Tweens: the starters game code calls. Each starts one tween and returns
// its handle; chain the handle's setters for ease, delay, loops and callbacks:
//
//   Tweens::Move(transform, end, seconds).OnComplete([this] { ... });
//   Tweens::Rotate(transform, {0, 360, 0}, 0.25f, RotateMode::WorldAxisAdd);
//   Tweens::Float(0.0f, 1.0f, 0.5f, [d](float v) { d->factor = v; }).SetTarget(d->Object());
//   Tweens::Float(0.0f, 1.0f, 0.5f, &d->factor, d->Object());
//
// Times are scaled seconds, angles degrees, positions world units. Start
// values are taken when a tween starts, after its delay. Transform tweens run
// on the transform's world and are bound to its object; value tweens run on
// the current world and are unbound until SetTarget binds them (bind any
// tween whose setter touches an object, so it dies with the object).
#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/float_setter.hpp"
#include "engine/tween/tween.hpp"

namespace engine::Tweens {

// ---- Position
// World position to `end`.
Tween Move(Transform& transform, glm::vec3 end, float seconds);
// One axis of the world position; the other axes stay free for other tweens.
Tween MoveX(Transform& transform, float end, float seconds);
Tween MoveY(Transform& transform, float end, float seconds);
Tween MoveZ(Transform& transform, float end, float seconds);
// Local position (relative to the parent) to `end`.
Tween LocalMove(Transform& transform, glm::vec3 end, float seconds);
Tween LocalMoveX(Transform& transform, float end, float seconds);
Tween LocalMoveY(Transform& transform, float end, float seconds);
Tween LocalMoveZ(Transform& transform, float end, float seconds);

// ---- Rotation
// World rotation to the Euler angles `end` (Fast, FastBeyond360), or by the
// added angles `end` (WorldAxisAdd, LocalAxisAdd): {0, 360, 0} in world axes
// turns a full circle about world up.
Tween Rotate(Transform& transform, glm::vec3 end, float seconds, RotateMode mode = RotateMode::Fast);
// World rotation to `end`, the shortest way.
Tween Rotate(Transform& transform, glm::quat end, float seconds);
// Local rotation, as Rotate; "world" axes are the parent's axes here.
Tween LocalRotate(Transform& transform, glm::vec3 end, float seconds, RotateMode mode = RotateMode::Fast);
// Local rotation to `end`, the shortest way.
Tween LocalRotate(Transform& transform, glm::quat end, float seconds);

// ---- Scale (local)
Tween Scale(Transform& transform, glm::vec3 end, float seconds);
// Uniform: every axis to `end`.
Tween Scale(Transform& transform, float end, float seconds);
Tween ScaleX(Transform& transform, float end, float seconds);
Tween ScaleY(Transform& transform, float end, float seconds);
Tween ScaleZ(Transform& transform, float end, float seconds);

// ---- Shakes (local values; they end exactly on the pose they started from)
// `strength` is the largest swing per axis (degrees, or world units for
// positions; a float means the same on every axis), `vibrato` the swings per
// second, `randomness` how far (degrees, 0..180) each swing may turn away
// from straight back; `fadeOut` shrinks the swings towards the end. The swing
// directions come from the shared engine::Random sequence. Linear ease.
Tween ShakeRotation(Transform& transform, float seconds, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float seconds, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float seconds, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float seconds, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// ---- Free values (on the current world; unbound until SetTarget)
// A setter is any callable that takes the float (see FloatSetter: a lambda is
// kept as it is, and a frame calls it inline); nullptr writes nothing.
// From getter()'s value at the start to `end`, written through setter.
Tween To(std::function<float()> getter, FloatSetter setter, float end, float seconds);
// From `start` to `end`, written through setter.
Tween Float(float start, float end, float seconds, FloatSetter setter);
// From `start` to `end`, written straight into *value, and bound to target:
// the object that owns the float, so the tween ends with it (null only for a
// float that outlives the world). The cheapest tween to run.
Tween Float(float start, float end, float seconds, float* value, SceneObject* target);
// A colour from getter()'s value at the start to `end`.
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float seconds);
// A colour from `start` to `end`.
Tween Tint(Color start, Color end, float seconds, std::function<void(Color)> setter);
// An opacity (0..1) from getter()'s value at the start to `end`; written values
// stay within 0..1 even when the ease overshoots. UI opacities wrap this.
Tween Fade(std::function<float()> getter, FloatSetter setter, float end, float seconds);
// An opacity from `start` to `end`.
Tween Fade(float start, float end, float seconds, FloatSetter setter);

// ---- Binding
// Kills the tweens bound to target in its world, optionally completing them; returns how many.
int KillTweensOf(SceneObject* target, bool complete = false);

}  // namespace engine::Tweens
