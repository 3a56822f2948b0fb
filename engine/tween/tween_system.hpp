// TweenSystem: the world's tween engine. Handles name slots (a free list and
// generation counters); each slot's tween is one entry of the dense lists kept
// in start order (what every step reads in lists of its own, a small record of
// rarer state beside them), with its callbacks and channel values in stable
// chunks. It advances them once per frame in scaled time, after the delayed
// routines and before LateUpdate.
//
// A frame goes through the tweens in runs: neighbours in the same lane (the
// same ease, written the same way, with nothing rare to do) take the short
// step a block at a time. A loop made for that ease works out the block's
// values with no branch (several tweens at once where the compiler can), then
// they are written in order, neighbouring setters of one type called inline by
// a loop of their own (FloatSetter). A tween with a delay, a curve, an update
// callback or a channel, and a loop's end, take the full step in their turn;
// both steps write the same values to the bit.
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
#include "engine/tween/float_setter.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_spec.hpp"

namespace engine {

struct TweenExtras;
struct TweenRecord;
struct TweenSlot;
using TweenLane = std::uint16_t;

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
    Tween StartFloat(std::function<float()> getter, FloatSetter setter, float start, float end,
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
    FloatSetter& SetterOf(std::uint32_t slot);       // its chunk made on first use
    void SetTarget(std::uint32_t slot, Handle target);
    void SetEase(std::uint32_t slot, Ease ease);
    void SetLoops(std::uint32_t slot, int count, LoopType type);
    void SetCurve(std::uint32_t slot, const Curve& curve);
    void SetOnUpdate(std::uint32_t slot, std::function<void()> callback);
    void SetOnComplete(std::uint32_t slot, std::function<void()> callback);
    void SetDelay(std::uint32_t slot, float seconds);
    void Kill(std::uint32_t slot, bool complete);

    std::uint32_t NewSlot();
    std::uint32_t NewExtras();
    Tween Append(std::uint32_t slot, const TweenRecord& record, float seconds, float from, float to, void* out,
                 Handle target);
    bool TargetAliveThisUpdate(Handle target);
    bool TargetLost(std::size_t i) const;
    // Sets the lane and leg of the tween at i from its record, after anything that may change them.
    void Relane(std::size_t i);
    // Steps the run of tweens from i (before count) in `lane`; returns where the run ended.
    std::size_t StepRun(std::size_t i, std::size_t count, TweenLane lane, float dt);
    template <Ease E> std::size_t StepRunOf(std::size_t i, std::size_t count, TweenLane lane, float dt);
    // The short steps of a block of neighbours in one lane, worked out before any is taken.
    struct ShortBlock {
        static constexpr std::size_t kSize = 64;
        std::size_t first = 0, size = 0;  // the block: [first, first + size)
        float before[kSize];              // each clock before the block (the clocks are moved on)
        std::int32_t plain[kSize];        // 1: in the lane and inside its loop, so the short step holds
        float values[kSize];              // what each writes if so
    };
    using TakeBlockFn = std::size_t (TweenSystem::*)(const ShortBlock&, TweenLane, float);
    template <Ease E, bool Clamp01>
    std::size_t StepBlocks(std::size_t i, std::size_t count, TweenLane lane, float dt, TakeBlockFn take);
    template <bool Setter, bool Bound> std::size_t TakeBlock(const ShortBlock& block, TweenLane lane, float dt);
    std::size_t EndBlocks(std::size_t i);
    std::size_t Untake(const ShortBlock& block, std::size_t k);
    void FinishShortStep(std::size_t i, float dt);
    void Step(std::size_t i, float dt);
    void Play(std::size_t i);
    bool PassLoops(std::size_t i);
    void CaptureStart(std::size_t i);
    float Progress(std::size_t i, float fraction, bool backward);
    float ValueAt(std::size_t i, float progress) const;
    void Apply(std::size_t i, float progress);
    void KillAt(std::size_t i, bool complete);
    void Complete(std::size_t i);
    void Retire(std::size_t i);
    void ReleaseDead();

    static constexpr std::uint32_t kChunkSize = 1024;
    std::uint32_t _id = 0;
    // The dense lists, one entry per live or not yet released tween, in start
    // order. What every step reads: the lanes, the clocks (seconds into the
    // delay, then into the current loop; the one thing an ordinary step
    // writes), the loop durations, the float kinds' start and end values, the
    // legs (0 on the way out, 1 on a yoyo's return leg, which reads the ease
    // from 1 - fraction: |leg - fraction| either way), and where they write
    // (FloatPointer: the float; FloatSetter: the setter in the setter chunks, or null).
    std::vector<TweenLane> _lanes;
    std::vector<float> _elapsed;
    std::vector<float> _durations;
    std::vector<float> _from;
    std::vector<float> _to;
    std::vector<float> _legs;
    std::vector<void*> _out;
    // What a step rarely reads: the records, their slots and their targets.
    std::vector<TweenRecord> _records;
    std::vector<std::uint32_t> _slotOf;
    std::vector<Handle> _targets;
    std::vector<TweenSlot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::unique_ptr<TweenExtras[]>> _extraChunks;  // never move, so callbacks run in place
    std::uint32_t _extraCount = 0;
    std::vector<std::uint32_t> _freeExtras;
    std::vector<std::unique_ptr<FloatSetter[]>> _setterChunks;  // by slot; never move
    int _active = 0;
    std::uint32_t _retired = 0;      // tweens ended since the last release
    std::size_t _firstRetired = 0;   // the first of them in the dense list
    bool _advancing = false;
    // While a block of short steps runs user code: the first tween of the block
    // not yet taken, and whether a tween from there on has changed (its lane or
    // leg set, or ended) or one was started since.
    static constexpr std::size_t kNoWatch = static_cast<std::size_t>(-1);
    std::size_t _watchFrom = kNoWatch;
    bool _changedAfterWatch = false;
    // The last target checked in this update, and whether it lived. No object
    // ends between two user callbacks, so the answer holds until the next one.
    Handle _checkedTarget;
    bool _checkedAlive = false;
};

}  // namespace engine
