// The engine core's hot paths: one frame of many components, and instantiating a template.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/scene_file.hpp"

using namespace engine;

namespace {

// Times a World's frame step and its copying of a template, both filled with this small component
// so that little of the work is the component's own. The frame benchmark adds it in code. The
// template benchmark registers it as BenchSpinner, then loads the JSON from FiftyObjectTemplate,
// whose "angle" and "speed" keys match the fields named in Reflect. Set-up stays outside both
// timed loops.
struct Spinner : Component {
    float angle = 0.0f;
    float speed = 90.0f;
    void Update() override { angle += speed * GetWorld().Time().deltaTime; }
    template <class B> static void Reflect(B& t) {
        t.Field("angle", &Spinner::angle);
        t.Field("speed", &Spinner::speed);
    }
};

void BM_FrameWith10000Components(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* object = world.CreateObject("Object");
        for (int c = 0; c < 10; ++c) object->AddComponent<Spinner>();
    }
    world.Step(1.0f / 60.0f);  // runs every Start once
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // 1000 objects with 10 components each make the 10000 items of a frame; change the loops above
    // and this figure together.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000Components);

// A 50-object template: a root with 7 branches of 7 children, each with a component.
nlohmann::json FiftyObjectTemplate() {
    nlohmann::json root = {{"name", "Level"}, {"components", {{{"type", "BenchSpinner"}, {"speed", 10}}}}};
    for (int b = 0; b < 7; ++b) {
        nlohmann::json branch = {{"name", "Branch" + std::to_string(b)}, {"position", {b, 0, 0}},
                                 {"components", {{{"type", "BenchSpinner"}}}}};
        // Six leaves a branch give 1 + 7 + 7 * 6 = 50 objects, the number the benchmark below
        // counts for each copy. The first push_back turns the missing "children" value into an
        // array.
        for (int c = 0; c < 6; ++c)
            branch["children"].push_back({{"name", "Leaf" + std::to_string(c)}, {"scale", 0.5},
                                          {"components", {{{"type", "BenchSpinner"}, {"angle", c}}}}});
        // push_back copies the branch, so its leaves have to be in place by now.
        root["children"].push_back(branch);
    }
    return {{"objects", {root}}};
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    ComponentRegistry::Shared().Register<Spinner>("BenchSpinner");
    World world;
    FileLoadResult loaded = LoadDocumentAsTemplates(world, FiftyObjectTemplate(), "bench");
    if (!loaded.Ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    SceneObject& original = *loaded.roots.front();
    for (auto _ : state) {
        SceneObject* copy = world.Instantiate(original);
        benchmark::DoNotOptimize(copy);
        // Clean-up is left out of the timing, yet has to happen each round, or the world would
        // grow by 50 objects per iteration.
        state.PauseTiming();
        world.DestroyImmediate(copy);
        world.Step(0.0f);  // frees the destroyed copy
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Instantiate50ObjectTemplate);

}  // namespace
