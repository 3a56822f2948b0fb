// TweenSystem: the world's tween engine. It keeps every tween in a pool of
// slots (stable chunks, a free list, generation counters) and advances them
// once per frame in scaled time, after the delayed routines and before
// LateUpdate.
//
// Each kind of world adds it where it is set up (world.AddSystem<TweenSystem>());
// Of() finds it, and stops the process with one error line when it is missing.
//
// Safety while updating:
// - each tween that was live when the update began takes exactly one step;
//   one killed by an earlier callback in the same update takes none;
// - tweens started from a callback take their first step in the next frame;
// - a killed tween's slot, and its callbacks, are only freed after the update
//   has finished, so a callback may kill its own tween or any other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_spec.hpp"

namespace engine {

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
    TweenSlot* Find(std::uint32_t index, std::uint32_t generation);
    TweenSlot& At(std::uint32_t index);
    std::uint32_t NewSlot();
    void Step(TweenSlot& slot, float dt);
    void Kill(TweenSlot& slot, bool complete);
    void Retire(TweenSlot& slot);
    void ReleaseDead();

    static constexpr std::uint32_t kChunkSize = 1024;
    std::uint32_t _id = 0;
    std::vector<std::unique_ptr<TweenSlot[]>> _chunks;  // slots never move, so callbacks run in place
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _live;  // slots of live and not yet released tweens, in start order
    std::uint32_t _retired = 0;  // tweens ended since the last release
    bool _advancing = false;
};

}  // namespace engine
