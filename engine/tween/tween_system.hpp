// TweenSystem: the world's tween engine. Handles name slots (a free list and
// generation counters); each slot's tween is a small record in one dense list
// kept in start order, with its callbacks and channel values in stable chunks
// beside it. It advances them once per frame in scaled time, after the delayed
// routines and before LateUpdate.
//
// Each kind of world adds it where it is set up (world.AddSystem<TweenSystem>());
// Of() finds it, and stops the process with one error line when it is missing.
//
// Safety while updating:
// - each tween that was live when the update began takes exactly one step;
//   one killed by an earlier callback in the same update takes none;
// - tweens started from a callback take their first step in the next frame;
// - a killed tween's slot, and its callbacks, are only freed after the update
//   has finished, so a callback may kill its own tween or any other;
// - tweens step in the order they were started, so of two tweens writing the
//   same value the later one's value stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_spec.hpp"

namespace engine {

struct TweenExtras;
struct TweenRecord;
struct TweenSlot;

class TweenSystem : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Tweens; }
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system; missing, one error line and the process stops.
    static TweenSystem& Of(World& world);

    // Starts a tween of `seconds` (scaled) per loop, with no delay, one loop and
    // the spec's ease; chain the handle's setters to change those.
    Tween Start(TweenSpec spec, float seconds);
    // Starts a tween of *value from `start` to `end`, bound to target (null:
    // unbound, so the float must outlive the tween); as Start otherwise.
    Tween StartFloat(float* value, float start, float end, float seconds, const SceneObject* target);
    // Starts a Value-channel tween without building a spec: from getter()'s
    // value when given, else from `start`, written through setter.
    Tween StartFloat(std::function<float()> getter, std::function<void(float)> setter, float start, float end,
                     float seconds, bool clamp01, Ease ease = kDefaultEase);
    // Kills every tween bound to target, optionally completing them; returns how many.
    int KillTweensOf(const SceneObject* target, bool complete = false);
    // Kills every tween, optionally completing them; returns how many.
    int KillAll(bool complete = false);
    // Tweens waiting out their delay or playing.
    int ActiveCount() const;

    // Advances every tween by `seconds` of scaled time; the frame calls it.
    void Advance(float seconds);
    void AfterUpdate(World&, float dt) override { Advance(dt); }

private:
    friend class Tween;
    static TweenSystem* FromId(std::uint32_t id);
    // The record of the live tween in slot `index` of that generation; null when there is none.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    TweenExtras& ExtrasOf(std::uint32_t slot);       // made on first use
    TweenExtras* FindExtras(std::uint32_t slot);     // null when the slot has none
    std::function<void(float)>& SetterOf(std::uint32_t slot);  // its chunk made on first use
    void SetTarget(std::uint32_t slot, Handle target);
    void SetCurve(std::uint32_t slot, const Curve& curve);
    void SetOnUpdate(std::uint32_t slot, std::function<void()> callback);
    void SetOnComplete(std::uint32_t slot, std::function<void()> callback);
    void SetDelay(std::uint32_t slot, float seconds);
    void Kill(std::uint32_t slot, bool complete);

    std::uint32_t NewSlot();
    std::uint32_t NewExtras();
    Tween Append(std::uint32_t slot, const TweenRecord& record, Handle target);
    bool TargetAliveThisUpdate(Handle target);
    bool TargetLost(std::size_t i) const;
    void StepShort(std::size_t i, float dt);
    void Step(std::size_t i, float dt);
    void Play(std::size_t i);
    void CaptureStart(std::size_t i);
    float Progress(std::size_t i, float fraction, bool backward);
    void Apply(std::size_t i, float progress);
    void KillAt(std::size_t i, bool complete);
    void Complete(std::size_t i);
    void Retire(std::size_t i);
    void ReleaseDead();

    static constexpr std::uint32_t kChunkSize = 1024;
    std::uint32_t _id = 0;
    // The dense list, one entry per live or not yet released tween, in start
    // order: the records, their clocks, their slots and their targets.
    std::vector<TweenRecord> _records;
    std::vector<float> _elapsed;
    std::vector<std::uint32_t> _slotOf;
    std::vector<Handle> _targets;
    std::vector<TweenSlot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::unique_ptr<TweenExtras[]>> _extraChunks;  // never move, so callbacks run in place
    std::uint32_t _extraCount = 0;
    std::vector<std::uint32_t> _freeExtras;
    std::vector<std::unique_ptr<std::function<void(float)>[]>> _setterChunks;  // by slot; never move
    int _active = 0;
    std::uint32_t _retired = 0;      // tweens ended since the last release
    std::size_t _firstRetired = 0;   // the first of them in the dense list
    bool _advancing = false;
    // The last target checked in this update, and whether it lived. No object
    // ends between two user callbacks, so the answer holds until the next one.
    Handle _checkedTarget;
    bool _checkedAlive = false;
};

}  // namespace engine
