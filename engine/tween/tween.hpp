// Tween: a small value handle to one running tween (its system, a pool slot
// and the slot's generation). A handle outlives its tween safely: once the
// tween has completed, been killed or lost its target, or once its world is
// gone, the handle reads as inactive and every call on it does nothing.
//
// A tween's timeline: it waits out its delay, takes its start values, then
// plays each loop over its duration (scaled seconds). Its first step, by that
// frame's whole delta, is the first tween update after it was started: the
// same frame when started from Update or a routine, the next frame when
// started from inside a tween callback (never in the update that is running).
//
// Setters chain and return the handle:
//   _moveTween = Tweens::Move(transform, end, 0.5f).SetEase(Ease::Linear).SetDelay(0.2f);
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.hpp"

namespace engine {

class Curve;
class SceneObject;
class TweenSystem;
struct TweenRecord;

// How a tween with several loops plays them.
enum class LoopType {
    Restart,  // every loop runs from the start values to the end values
    Yoyo,     // loops alternate: start to end, then back to start, ...
};

// How a rotation tween reaches its target.
enum class RotateMode {
    Fast,           // to the target rotation the shortest way (never more than 180 degrees)
    FastBeyond360,  // from the current Euler angles to the target's, each angle on its own, so 720 turns twice
    WorldAxisAdd,   // adds the angles to the current rotation about the world (parent) axes; 360 turns fully
    LocalAxisAdd,   // adds the angles to the current rotation about the object's own axes
};

class Tween {
public:
    // The empty handle: never active.
    Tween() = default;

    // True while the tween waits out its delay or plays.
    bool IsActive() const;
    // True once its delay is over and until it ends.
    bool IsPlaying() const;
    // Ends the tween now. Without completion its target stays where it is and
    // OnComplete does not run; with completion the target jumps to the end of
    // the whole timeline (the start values after an even count of yoyo loops)
    // and OnComplete runs once. A tween still in its delay takes its start values first.
    void Kill(bool complete = false);

    // The ease over each loop (default OutQuad).
    Tween SetEase(Ease ease);
    // An authored curve as the ease: maps the elapsed fraction of a loop (0..1) to
    // progress from start to end (value = start + (end - start) * curve); may leave 0..1.
    Tween SetEase(const Curve& curve);
    // Seconds (scaled) to wait before starting; only before the tween has started.
    Tween SetDelay(float seconds);
    // Plays `count` loops in all (-1: endlessly; 0 and 1: once).
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs after every step that wrote new values (not during the delay).
    // Do not replace a callback from inside that same callback.
    Tween OnUpdate(std::function<void()> callback);
    // Runs once when the last loop ends, or on Kill(true).
    Tween OnComplete(std::function<void()> callback);
    // Binds the tween to an object (null: unbinds): when the object is destroyed
    // the tween dies quietly, with no callback. Transform tweens are bound to
    // their transform's object from the start.
    Tween SetTarget(SceneObject* target);

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t index, std::uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}
    // The record of the live tween this handle names, with its system; null when inactive.
    TweenRecord* Record(TweenSystem** system = nullptr) const;

    std::uint32_t _system = 0;  // 0 is the empty handle
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
