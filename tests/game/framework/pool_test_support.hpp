// What the pooling tests share: a world with the framework's components
// registered, and templates made in code.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/framework/framework_components.hpp"
#include "tests/support/recorder.hpp"

namespace pool_testing {

class PoolWorld : public ::testing::Test {
protected:
    PoolWorld() {
        game::RegisterFrameworkComponents();
        testing_support::RegisterTestComponents();
        testing_support::Journal().clear();
    }

    // A template object with a Recorder labelled after it, so copies say when they wake and sleep.
    engine::SceneObject* MakeTemplate(const std::string& name) {
        engine::SceneObject* original = world.CreateTemplateObject(name);
        original->AddComponent<testing_support::Recorder>()->label = name;
        return original;
    }
    // Advances game time by whole frames of 1/60 s.
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) world.Step(1.0f / 60.0f);
    }
    static int Count(const std::string& entry) {
        int n = 0;
        for (const std::string& e : testing_support::Journal()) n += e == entry;
        return n;
    }

    engine::World world;
};

}  // namespace pool_testing
