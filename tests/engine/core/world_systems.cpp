// A world's systems: the frame calls them in their declared phases whatever order
// they were added in, and asking a world for a system it was not given stops the
// process with one line that names the system.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"

using namespace engine;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A system of one phase that notes each frame it begins.
template <SystemPhase P> class Probe : public WorldSystem {
public:
    explicit Probe(std::string name) : _name(std::move(name)) {}
    SystemPhase Phase() const override { return P; }
    void BeginFrame(World&) override { Calls().push_back(_name); }

private:
    std::string _name;
};

using Adder = std::function<void(World&)>;
template <SystemPhase P> Adder Adds(const char* name) {
    return [name](World& w) { w.AddSystem<Probe<P>>(name); };
}

struct AddOrder {
    const char* label;
    std::vector<Adder> adds;
};
void PrintTo(const AddOrder& order, std::ostream* out) { *out << order.label; }

const std::vector<std::string> kDeclared{"platform", "input", "events", "physics", "tweens", "audio", "render", "tools"};

std::vector<AddOrder> AddOrders() {
    const Adder platform = Adds<SystemPhase::Platform>("platform");
    const Adder input = Adds<SystemPhase::Input>("input");
    const Adder events = Adds<SystemPhase::Events>("events");
    const Adder physics = Adds<SystemPhase::Physics>("physics");
    const Adder tweens = Adds<SystemPhase::Tweens>("tweens");
    const Adder audio = Adds<SystemPhase::Audio>("audio");
    const Adder render = Adds<SystemPhase::Render>("render");
    const Adder tools = Adds<SystemPhase::Tools>("tools");
    return {
        {"Declared", {platform, input, events, physics, tweens, audio, render, tools}},
        {"Reversed", {tools, render, audio, tweens, physics, events, input, platform}},
        // The windowed bot's crash: the event system asked for before input existed.
        {"EventsBeforeInput", {events, tweens, input, audio, physics, tools, platform, render}},
        {"ToolsAndRenderFirst", {render, tools, platform, audio, input, physics, events, tweens}},
    };
}

class SystemOrderTest : public ::testing::TestWithParam<AddOrder> {
protected:
    void SetUp() override { Calls().clear(); }
    World world;
};

TEST_P(SystemOrderTest, TheFrameCallsSystemsInTheirDeclaredPhases) {
    for (const Adder& add : GetParam().adds) add(world);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Calls(), kDeclared);
}

INSTANTIATE_TEST_SUITE_P(WorldSystems, SystemOrderTest, ::testing::ValuesIn(AddOrders()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WorldSystems, SystemsOfOnePhaseRunInTheOrderAdded) {
    Calls().clear();
    World world;
    world.AddSystem<Probe<SystemPhase::Tools>>("first tool");
    world.AddSystem<Probe<SystemPhase::Input>>("input");
    world.AddSystem<Probe<SystemPhase::Tools>>("second tool");
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"input", "first tool", "second tool"}));
}

// A system added during the frame at a place before the one being called neither makes
// that one run twice nor skips the next: it takes part from the next frame on.
TEST(WorldSystems, ASystemAddedAheadOfTheWalkWaitsForTheNextFrame) {
    struct Adding : WorldSystem {
        void BeginFrame(World& w) override {
            Calls().push_back("adding");
            if (!w.GetSystem<Probe<SystemPhase::Platform>>()) w.AddSystem<Probe<SystemPhase::Platform>>("late");
        }
    };
    Calls().clear();
    World world;
    world.AddSystem<Adding>();
    world.AddSystem<Probe<SystemPhase::Tools>>("after");
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"adding", "after"}));
    Calls().clear();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late", "adding", "after"}));
}

// Nothing makes a system on first use: the world's set-up adds it, and a world set up
// without it is a wiring mistake reported by name before the process stops.
struct MissingCase {
    const char* system;
    std::function<void(World&)> ask;
};
void PrintTo(const MissingCase& missing, std::ostream* out) { *out << missing.system; }

class MissingSystemTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingSystemTest, OfOnAWorldWithoutItNamesTheSystemAndStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    const std::string line = std::string("This world has no ") + GetParam().system + ": a world gets its systems";
    EXPECT_DEATH(GetParam().ask(world), line);
}

TEST(WorldSystems, OfAnswersWithTheSystemTheSetUpAdded) {
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    TweenSystem& tweens = world.AddSystem<TweenSystem>();
    EventSystem& events = world.AddSystem<EventSystem>(world);
    Input& input = world.AddSystem<Input>();
    EXPECT_EQ(&Input::Of(world), &input);
    EXPECT_EQ(&EventSystem::Of(world), &events);
    EXPECT_EQ(&TweenSystem::Of(world), &tweens);
    EXPECT_EQ(&AudioSystem::Of(world), &audio);
}

INSTANTIATE_TEST_SUITE_P(
    WorldSystems, MissingSystemTest,
    ::testing::Values(MissingCase{"Input", [](World& w) { Input::Of(w); }},
                      MissingCase{"EventSystem", [](World& w) { EventSystem::Of(w); }},
                      MissingCase{"TweenSystem", [](World& w) { TweenSystem::Of(w); }},
                      MissingCase{"AudioSystem", [](World& w) { AudioSystem::Of(w); }}),
    [](const auto& info) { return std::string(info.param.system); });

}  // namespace
