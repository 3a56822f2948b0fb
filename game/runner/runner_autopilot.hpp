// RunnerAutopilot: a bot that runs the runner stage to the finish the way a
// player would. It taps "Tap to Run", then steers with a finger dragged across
// the screen, the input a player has: it reads the road ahead (the colliders on
// the "Gap" layer, the coins standing on it), picks a lane clear of the next gap
// and, where that lane allows, the lane of the next coin, and drags towards it.
// It ends the run when the stage is won, with one summary line (the coins banked,
// the game time); a fall or a run that does not finish in time fails it with one
// line and status 1.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/math/bounds.hpp"

class Runner;
namespace Halvane::Scripts::Characters {
class CharacterController;
}

// The lanes the bot may steer into: where the runner's centre can be without its
// box touching a gap. All in world x (units).
struct RunnerLanes {
    struct Gap {
        std::string name;
        engine::Bounds bounds;  // world box of the gap's trigger
    };
    // A stretch of road free of the gaps; a side at the road's edge is safe to lean on.
    struct Lane {
        float from = 0.0f, to = 0.0f;
        bool fromEdge = false, toEdge = false;
    };

    float roadFrom = 0.0f, roadTo = 0.0f;  // the runner's centre stays within these
    float halfWidth = 0.0f;                // half the runner's width
    std::vector<Gap> gaps;

    // How far from a gap's side the runner's box keeps, and how far into a lane the bot
    // aims from a side that borders a gap (units).
    static constexpr float kClearance = 0.15f;
    static constexpr float kInset = 0.25f;

    // Whether the runner's centre at x keeps clear of every gap met between these z.
    bool Safe(float x, float zFrom, float zTo) const;
    // The free lanes beside the first gap (and any it overlaps) met between these z; the
    // whole road when none is.
    std::vector<Lane> FreeLanes(float zFrom, float zTo) const;
    // Where to steer: the point of the free lanes nearest the wanted x and the runner's
    // course (where it would stop drifting), well inside a lane.
    float Target(float wanted, float course, float zFrom, float zTo) const;
};

class RunnerAutopilot : public engine::WorldSystem {
public:
    void BeginFrame(engine::World& world) override;
    bool Done() const { return _done; }
    bool Failed() const { return _failed; }

    // A player looks at the start screen for a moment before the tap.
    static constexpr float kLookTime = 1.0f;
    // How long the run may take from the tap to the finish, in game seconds.
    static constexpr float kRunTimeout = 60.0f;
    // Road read ahead of the runner for gaps, and for coins worth steering to (units).
    static constexpr float kGapLookAhead = 30.0f;
    static constexpr float kCoinLookAhead = 24.0f;
    // The sideways motion the bot asks for, as fractions of what the controller gives: at
    // most half its full sideways speed, braking at half the rate its inertia allows (full
    // speed gained or lost in one inertia time); the last stretch closes at 4 per second.
    static constexpr float kTopSpeed = 0.5f;
    static constexpr float kBraking = 0.5f;
    static constexpr float kSettle = 4.0f;
    // The finger stays this far from the screen's sides; nearer, it lifts and comes back
    // down in the middle (pixels).
    static constexpr float kFingerMargin = 40.0f;

private:
    enum class Step { WaitForStart, Run };
    void WaitForStart(engine::World& world, double now);
    void Run(engine::World& world, double now);
    // Reads the runner, the road and the gaps once the run begins; false when the scene lacks them.
    bool TakeStage(engine::World& world);
    // Where the runner is across the road and how it drifts (the controller's smoothed steering).
    struct Sideways {
        float x = 0.0f;
        float movement = 0.0f;
    };
    // Where the coming frame, steered by the move queued last, leaves the runner.
    Sideways Predict(const Halvane::Scripts::Characters::CharacterController& controller, float x,
                     float frameTime) const;
    // The x the runner should make for, given where its drift would take it.
    float ChooseTarget(engine::World& world, const Runner& runner, float course) const;
    // The finger's sideways move (pixels) that brings the runner's drift to the speed that
    // reaches `target`.
    float DragTowards(const Halvane::Scripts::Characters::CharacterController& controller, Sideways from,
                      float target, float frameTime) const;
    // Drags the finger across by dx, putting it down first and lifting it near a side.
    void MoveFinger(engine::World& world, float dx);
    // Remembers which gap the runner fell into, for the line that ends the run.
    void NoteFall(const Runner& runner);
    void Finish(engine::World& world, bool failed, const std::string& line);

    Step _step = Step::WaitForStart;
    engine::Ref<Runner> _runner;
    RunnerLanes _lanes;
    float _target = 0.0f;
    double _startedAt = 0.0;
    int _coinsBefore = 0;
    std::string _fellInto;
    bool _fingerDown = false;
    glm::vec2 _finger{0.0f};
    float _steering = 0.0f;  // the steering value of the finger's move queued last
    bool _done = false;
    bool _failed = false;
};
