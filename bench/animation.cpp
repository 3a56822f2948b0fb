// The runner's moving parts drawn each frame: a humanoid's animator stepping
// its looping, held and pulsed bindings while its triggers fire, and a ribbon
// trail rebuilt through points that move every frame. Both allocs counters
// must read 0 once warm.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/ribbon_trail.hpp"

namespace {

// At this step the 20 frames between two triggers are a third of a second.
constexpr float kFrame = 1.0f / 60.0f;

// Seven triggers, as a humanoid controller fires them, and the parts they move.
engine::Animator& MakeHumanoid(engine::World& world) {
    engine::SceneObject* model = world.CreateObject("Model");
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
        world.CreateObject(part, &model->GetTransform());
    // The model is off while parameters and bindings are added, and goes on again at the end, so
    // the animator never runs half set up.
    model->SetActive(false);
    auto* animator = model->AddComponent<engine::Animator>();
    for (const char* trigger : {"Running", "DynIdle", "JogBox", "Jumping", "Spin", "WaveDance", "Death"})
        animator->AddParameter(trigger, engine::AnimatorParameterType::Trigger);
    using Mode = engine::AnimatorBindingMode;
    // Every binding shares one speed; only trigger, mode, target, phase and turn differ.
    auto bind = [&](const char* trigger, Mode mode, const char* target, float phase, glm::vec3 euler) {
        engine::AnimatorBinding b;
        b.parameter = trigger;
        b.mode = mode;
        b.target = target;
        b.phase = phase;
        b.speed = 4.0f;
        b.onRotation = engine::QuatFromEuler(euler);
        animator->AddBinding(b);
    };
    for (const char* motion : {"Running", "JogBox"}) {
        // Opposite limbs share a phase, as in a human stride: LegL with ArmR at 0, LegR with ArmL
        // at 0.5.
        bind(motion, Mode::Loop, "LegL", 0.0f, {30, 0, 0});
        bind(motion, Mode::Loop, "LegR", 0.5f, {30, 0, 0});
        bind(motion, Mode::Loop, "ArmL", 0.5f, {40, 0, 0});
        bind(motion, Mode::Loop, "ArmR", 0.0f, {40, 0, 0});
    }
    // JogBox already loops ArmL, so this trigger drives the same part through two bindings of
    // different modes.
    bind("JogBox", Mode::Hold, "ArmL", 0.0f, {-80, 0, 0});
    bind("DynIdle", Mode::Loop, "Head", 0.0f, {0, 10, 0});
    bind("Jumping", Mode::Pulse, "Body", 0.0f, {-10, 0, 0});
    bind("Spin", Mode::Pulse, "", 0.0f, {0, 180, 0});
    bind("WaveDance", Mode::Pulse, "ArmR", 0.0f, {0, 0, 150});
    bind("Death", Mode::Hold, "Body", 0.0f, {-90, 0, 0});
    model->SetActive(true);
    // The animator belongs to an object in the world, so the reference must not outlive that
    // world.
    return *animator;
}

void BM_HumanoidAnimatorStep(benchmark::State& state) {
    engine::World world;
    engine::Animator& animator = MakeHumanoid(world);
    // Names all seven triggers, with Running twice, so one round has eight entries. The 8 in the
    // step below must match this length.
    const char* const script[] = {"Running", "Jumping", "JogBox", "Spin", "Running", "WaveDance", "DynIdle", "Death"};
    int frame = 0;
    auto step = [&] {
        // Fires on frames 0, 20, 40 and so on: frame 40 gives entry 2, JogBox, and frame 160 wraps
        // round to Running.
        if (frame % 20 == 0) animator.SetTrigger(script[(frame / 20) % 8]);
        world.Step(kFrame);
        ++frame;
    };
    // A full round takes 8 * 20 = 160 frames, so 200 covers it with some to spare. Allocations
    // made on first use thus fall before the count starts.
    for (int i = 0; i < 200; ++i) step();  // every trigger fired and every target found
    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) step();
    // The right side is evaluated before the left, so the map entry that counters[] creates is not
    // counted. Even a rare allocation shows up, as a fraction above 0.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HumanoidAnimatorStep)->Unit(benchmark::kMicrosecond);

void BM_RibbonTrailRebuild(benchmark::State& state) {
    engine::World world;
    auto* trail = world.CreateObject("Trail")->AddComponent<engine::RibbonTrail>();
    // Sized once to the trail's own limit and refilled in place, so the benchmark's own points add
    // no allocations.
    std::vector<glm::vec3> points(static_cast<std::size_t>(trail->maxPoints));
    float z = 0.0f;
    auto rebuild = [&] {
        // A runner going forward and weaving, newest first.
        z += 0.2f;
        // The spacing equals the step forward, so the trail slides along one fixed curve: with z
        // at 1.0 the points lie at 1.0, 0.8, 0.6, and next at 1.2, 1.0, 0.8.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float at = z - 0.2f * static_cast<float>(i);
            points[i] = {std::sin(at * 0.5f), 0.0f, at};
        }
        trail->SetPoints(points);
        // Asking for the mesh puts any work left until it is drawn inside the timing.
        benchmark::DoNotOptimize(trail->RenderMesh());
    };
    // One warm-up is enough to size the buffers, since every rebuild passes the same number of
    // points.
    rebuild();
    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) rebuild();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(state.iterations());
    // Counts points, so the reported rate is points a second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_RibbonTrailRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
