#include "game/runner/runner_autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/app/world_pointer.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/screen.hpp"
#include "game/characters/input_manager.hpp"
#include "game/characters/layer_name.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/runner/coin_pickup.hpp"
#include "game/runner/runner.hpp"

using Halvane::Scripts::Characters::CharacterController;
using Halvane::Scripts::Managers::DataManager;
using Halvane::Scripts::Managers::InputManager;

namespace {
std::string StateName() {
    GameManager* manager = GameManager::Instance.Get();
    return manager && manager->CurrentState ? manager->CurrentState->GetName() : "";
}

int BankedCoins() {
    const DataManager* data = DataManager::Instance();
    return data ? data->Coins : 0;
}

bool Overlaps(float from, float to, float otherFrom, float otherTo) { return from < otherTo && otherFrom < to; }
}  // namespace

// ---- The lanes

bool RunnerLanes::Safe(float x, float zFrom, float zTo) const {
    const float reach = halfWidth + kClearance;
    for (const Gap& gap : gaps) {
        const glm::vec3 min = gap.bounds.Min(), max = gap.bounds.Max();
        if (Overlaps(zFrom, zTo, min.z, max.z) && Overlaps(x - reach, x + reach, min.x, max.x)) return false;
    }
    return true;
}

std::vector<RunnerLanes::Lane> RunnerLanes::FreeLanes(float zFrom, float zTo) const {
    // The gap met first, and those beside it: a later gap has its own turn once this one is passed.
    const Gap* first = nullptr;
    for (const Gap& gap : gaps)
        if (Overlaps(zFrom, zTo, gap.bounds.Min().z, gap.bounds.Max().z) &&
            (!first || gap.bounds.Max().z < first->bounds.Max().z))
            first = &gap;
    std::vector<Lane> lanes{{roadFrom, roadTo, true, true}};
    if (!first) return lanes;
    const float reach = halfWidth + kClearance;
    for (const Gap& gap : gaps) {
        if (!Overlaps(zFrom, zTo, gap.bounds.Min().z, gap.bounds.Max().z) ||
            gap.bounds.Min().z >= first->bounds.Max().z)
            continue;
        // The centres the gap rules out, cut from every lane they touch.
        const float blockedFrom = gap.bounds.Min().x - reach, blockedTo = gap.bounds.Max().x + reach;
        std::vector<Lane> cut;
        for (const Lane& lane : lanes) {
            if (blockedFrom > lane.from) cut.push_back({lane.from, std::min(lane.to, blockedFrom), lane.fromEdge,
                                                        blockedFrom >= lane.to && lane.toEdge});
            if (blockedTo < lane.to) cut.push_back({std::max(lane.from, blockedTo), lane.to,
                                                    blockedTo <= lane.from && lane.fromEdge, lane.toEdge});
        }
        lanes = std::move(cut);
    }
    return lanes;
}

float RunnerLanes::Target(float wanted, float course, float zFrom, float zTo) const {
    const std::vector<Lane> lanes = FreeLanes(zFrom, zTo);
    if (lanes.empty()) return wanted;  // nowhere is clear: nothing to choose
    float best = wanted, bestCost = std::numeric_limits<float>::max();
    for (const Lane& lane : lanes) {
        // Beside a gap the bot aims well inside; at the road's edge it may lean on the edge,
        // which holds the runner exactly.
        float from = lane.from + (lane.fromEdge ? 0.0f : kInset);
        float to = lane.to - (lane.toEdge ? 0.0f : kInset);
        if (from > to) from = to = lane.toEdge ? lane.to : lane.fromEdge ? lane.from : (lane.from + lane.to) / 2.0f;
        const float point = std::clamp(wanted, from, to);
        const float cost = std::abs(point - wanted) + std::abs(point - course);
        if (cost < bestCost) {
            bestCost = cost;
            best = point;
        }
    }
    return best;
}

// ---- The bot

void RunnerAutopilot::BeginFrame(engine::World& world) {
    if (_done) return;
    const double now = world.Time().time;
    if (_step == Step::WaitForStart) WaitForStart(world, now);
    else Run(world, now);
}

void RunnerAutopilot::WaitForStart(engine::World& world, double now) {
    if (now > kRunTimeout) return Finish(world, true, "the stage's start screen never came");
    if (now < kLookTime || StateName() != GameStateName::Loadout) return;
    engine::SceneObject* start = world.Find("StartButton");
    const std::optional<glm::vec2> point = start ? engine::WorldPointer::ScreenPointOf(world, *start) : std::nullopt;
    if (!point) return Finish(world, true, "no start button on the stage's start screen");
    if (!TakeStage(world)) return;
    // A tap, as a finger gives it: down in one frame, up in the next.
    engine::Input& input = engine::Input::Of(world);
    input.QueuePointerPress(*point);
    input.QueuePointerRelease(*point);
    _startedAt = now;
    _coinsBefore = BankedCoins();
    _step = Step::Run;
}

bool RunnerAutopilot::TakeStage(engine::World& world) {
    Runner* runner = world.FindFirstObjectOfType<Runner>();
    CharacterController* controller = runner ? runner->Controller.Get() : nullptr;
    const auto* box = runner ? runner->GetComponent<engine::BoxCollider>() : nullptr;
    if (!controller || !box || !InputManager::Instance()) {
        Finish(world, true, "the stage has no runner with a controller and a box, or no input manager");
        return false;
    }
    _runner = runner;
    // The runner stands at its start: the road reaches as far to either side as it may go.
    const float startX = runner->GetTransform().Position().x;
    _lanes.roadFrom = startX - controller->MaxBoundsX();
    _lanes.roadTo = startX + controller->MaxBoundsX();
    _lanes.halfWidth = box->Bounds().extents.x;
    _lanes.gaps.clear();
    const int gapLayer = engine::Layers::NameToLayer(Halvane::Scripts::Variables::LayerName::Gap);
    for (engine::Collider* collider : world.FindObjectsOfType<engine::Collider>())
        if (collider->Object()->Layer() == gapLayer)
            _lanes.gaps.push_back({collider->Object()->Name(), collider->Bounds()});
    _target = startX;
    return true;
}

void RunnerAutopilot::Run(engine::World& world, double now) {
    const std::string state = StateName();
    const double seconds = now - _startedAt;
    Runner* runner = _runner.Get();
    if (state == GameStateName::Win) {
        char line[160];
        std::snprintf(line, sizeof line, "finished with %d coins banked in %.1f game seconds",
                      BankedCoins() - _coinsBefore, seconds);
        return Finish(world, false, line);
    }
    if (state == GameStateName::GameOver) {
        char line[160];
        std::snprintf(line, sizeof line, "fell into %s after %.1f game seconds",
                      _fellInto.empty() ? "a gap" : _fellInto.c_str(), seconds);
        return Finish(world, true, line);
    }
    if (seconds > kRunTimeout) {
        char line[160];
        std::snprintf(line, sizeof line, "the finish was not reached in %.0f game seconds",
                      static_cast<double>(kRunTimeout));
        return Finish(world, true, line);
    }
    if (!runner) return Finish(world, true, "the runner is gone");
    if (runner->Fell()) return NoteFall(*runner);
    const CharacterController* controller = runner->Controller.Get();
    if (state != GameStateName::GameInProgress || !controller || !controller->ShouldMove()) return;
    // What is queued now is read a frame from now: this frame still steers by the last move.
    const float frameTime = world.Time().deltaTime;
    const Sideways next = Predict(*controller, runner->GetTransform().Position().x, frameTime);
    const float course = next.x + next.movement * controller->LeftRightSpeed * controller->MovementInertia;
    _target = ChooseTarget(world, *runner, course);
    MoveFinger(world, DragTowards(*controller, next, _target, frameTime));
}

RunnerAutopilot::Sideways RunnerAutopilot::Predict(const CharacterController& controller, float x,
                                                   float frameTime) const {
    // The controller's drift follows the steering value by a fraction of the gap each frame.
    const float follow = std::clamp(frameTime / controller.MovementInertia, 0.0f, 1.0f);
    const float movement = controller.CurrentMovement() + (_steering - controller.CurrentMovement()) * follow;
    const float moved = x + movement * controller.LeftRightSpeed * std::clamp(frameTime, 0.0f, 1.0f);
    return {std::clamp(moved, _lanes.roadFrom, _lanes.roadTo), movement};
}

float RunnerAutopilot::ChooseTarget(engine::World& world, const Runner& runner, float course) const {
    const engine::Bounds box = runner.GetComponent<engine::BoxCollider>()->Bounds();
    const float back = box.Min().z, front = box.Max().z;
    const CharacterController& controller = *runner.Controller.Get();
    // The nearest coin ahead that the runner can still reach and that stands clear of the gaps.
    float wanted = _target, nearest = kCoinLookAhead;
    for (const CoinPickup* coin : world.EnabledOfType<CoinPickup>()) {
        const glm::vec3 at = coin->GetTransform().Position();
        const float ahead = at.z - front;
        if (ahead < 0.0f || ahead >= nearest || !_lanes.Safe(at.x, back, at.z + 1.0f)) continue;
        // Sideways from rest, braking as hard as it sped up: a quarter of the rate times the time squared.
        const float time = ahead / controller.ForwardSpeed;
        const float rate = kBraking * controller.LeftRightSpeed / controller.MovementInertia;
        const float reach = std::min(kTopSpeed * controller.LeftRightSpeed * time, rate * time * time / 4.0f);
        if (std::abs(at.x - course) > reach + _lanes.halfWidth) continue;
        nearest = ahead;
        wanted = at.x;
    }
    return _lanes.Target(wanted, course, back - 0.5f, front + kGapLookAhead);
}

float RunnerAutopilot::DragTowards(const CharacterController& controller, Sideways from, float target,
                                   float frameTime) const {
    const float speed = controller.LeftRightSpeed;
    const float error = target - from.x;
    // The speed that still stops at the target, never above the top speed, eased in the last stretch.
    const float braking = kBraking * speed / controller.MovementInertia;
    const float wantedSpeed = std::min({kTopSpeed * speed, std::sqrt(2.0f * braking * std::abs(error)),
                                        kSettle * std::abs(error)});
    const float wanted = std::copysign(wantedSpeed / speed, error);
    // The steering value that makes the drift of the frame after next the one wanted.
    const float follow = std::clamp(frameTime / controller.MovementInertia, 1e-3f, 1.0f);
    const float steering = std::clamp(from.movement + (wanted - from.movement) / follow, -1.0f, 1.0f);
    return steering * InputManager::Instance()->SensitivityX;
}

void RunnerAutopilot::MoveFinger(engine::World& world, float dx) {
    engine::Input& input = engine::Input::Of(world);
    _steering = 0.0f;  // a press, a release or a finger at rest steers nothing
    const glm::vec2 middle(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 3.0f);
    if (!_fingerDown) {
        // The finger comes down where it rests; its first frame steers nothing.
        if (std::abs(dx) < 0.01f) return;
        _finger = middle;
        input.QueuePointerPress(_finger);
        _fingerDown = true;
        return;
    }
    const float next = _finger.x + dx;
    const bool offSide = next < kFingerMargin || next > engine::Screen::Width() - kFingerMargin;
    // A finger at rest far from the middle, or about to leave the screen, lifts to start again.
    if (offSide || (std::abs(dx) < 0.01f && std::abs(_finger.x - middle.x) > middle.x / 2.0f)) {
        input.QueuePointerRelease(_finger);
        _fingerDown = false;
        return;
    }
    if (std::abs(dx) < 1e-4f) return;
    _finger.x = next;
    input.QueuePointerMove(_finger);
    _steering = std::clamp(dx / InputManager::Instance()->SensitivityX, -1.0f, 1.0f);
}

void RunnerAutopilot::NoteFall(const Runner& runner) {
    if (!_fellInto.empty()) return;
    const engine::Bounds box = runner.GetComponent<engine::BoxCollider>()->Bounds();
    for (const RunnerLanes::Gap& gap : _lanes.gaps)
        if (Overlaps(box.Min().x, box.Max().x, gap.bounds.Min().x, gap.bounds.Max().x) &&
            Overlaps(box.Min().z, box.Max().z, gap.bounds.Min().z, gap.bounds.Max().z))
            _fellInto = gap.name;
    if (_fellInto.empty()) _fellInto = "a gap";
}

void RunnerAutopilot::Finish(engine::World& world, bool failed, const std::string& line) {
    _done = true;
    _failed = failed;
    if (failed) engine::Log::Error("autoplay-run: " + line);
    else engine::Log::Info("autoplay-run: " + line);
    world.RequestQuit(failed ? 1 : 0);
}
