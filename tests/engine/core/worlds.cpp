// Several worlds in one process: each runs with itself in use, on its own clock and
// random stream, and a world made, stepped or destroyed in any order leaves nothing behind.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world_instance.hpp"
#include "engine/core/world_signal.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes, each frame, what game code sees from inside its world.
struct Probe : Component {
    World* seenWorld = nullptr;
    std::int64_t seenFrame = -1;
    std::vector<std::uint32_t> draws;
    std::function<void()> during;  // more work done in the middle of this probe's Update

    void Update() override {
        seenWorld = World::CurrentOrNull();
        seenFrame = Time::frameCount();
        draws.push_back(Random::NextUInt());
        if (during) during();
        // Whatever ran in between, this world is in use again afterwards.
        EXPECT_EQ(World::CurrentOrNull(), &GetWorld());
    }
};

Probe* AddProbe(World& world) { return world.CreateObject("Probe")->AddComponent<Probe>(); }

// The draws of a world seeded `seed` that nothing else disturbs.
std::vector<std::uint32_t> UndisturbedDraws(std::uint32_t seed, int frames) {
    World world;
    world.RandomState().Seed(seed);
    Probe* probe = AddProbe(world);
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
    return probe->draws;
}

TEST(Worlds, MadeSteppedAndDestroyedInAnyOrderEachSeesOnlyItself) {
    // Every order of ending three worlds, each after the others were stepped a different
    // number of frames; under the address sanitizer a dangling world would be caught here.
    std::array<int, 3> endOrder{0, 1, 2};
    do {
        std::array<std::unique_ptr<World>, 3> worlds;
        std::array<Probe*, 3> probes{};
        for (int i = 0; i < 3; ++i) {
            worlds[i] = std::make_unique<World>();
            worlds[i]->RandomState().Seed(static_cast<std::uint32_t>(10 + i));
            probes[i] = AddProbe(*worlds[i]);
        }
        for (int ended = 0; ended < 3; ++ended) {
            for (int i = 0; i < 3; ++i) {
                if (!worlds[i]) continue;
                for (int f = 0; f <= i; ++f) worlds[i]->Step(kFrame);
                EXPECT_EQ(probes[i]->seenWorld, worlds[i].get());
                EXPECT_EQ(probes[i]->seenFrame, worlds[i]->Time().frameCount - 1);
            }
            worlds[endOrder[ended]].reset();
            // Between frames the newest world still alive is in use, or none.
            World* newest = nullptr;
            for (auto& world : worlds)
                if (world) newest = world.get();
            EXPECT_EQ(World::CurrentOrNull(), newest);
        }
    } while (std::next_permutation(endOrder.begin(), endOrder.end()));
}

TEST(Worlds, AWorldRunInsideAnotherHandsTheOuterOneBackAndMayEndFirst) {
    World outer;
    outer.RandomState().Seed(3);
    Probe* outerProbe = AddProbe(outer);
    std::unique_ptr<World> inner;
    Probe* innerProbe = nullptr;
    // A tool running a level beside the game: made, stepped and ended inside one game frame,
    // while the game's world is the one in use.
    outerProbe->during = [&] {
        if (!inner) {
            inner = std::make_unique<World>();
            innerProbe = AddProbe(*inner);
        }
        for (int i = 0; i < 5; ++i) inner->Step(kFrame);
        EXPECT_EQ(innerProbe->seenWorld, inner.get());
        EXPECT_EQ(innerProbe->seenFrame, inner->Time().frameCount - 1);
        if (inner->Time().frameCount >= 10) inner.reset();
    };
    for (int i = 0; i < 4; ++i) outer.Step(kFrame);
    EXPECT_FALSE(inner);
    EXPECT_EQ(outerProbe->seenWorld, &outer);
    EXPECT_EQ(outerProbe->seenFrame, 3);
    EXPECT_EQ(outerProbe->draws, UndisturbedDraws(3, 4)) << "the inner world drew from its own stream";
}

TEST(Worlds, DrawingInOneWorldLeavesAnotherWorldsSequenceAlone) {
    World game, solver;
    game.RandomState().Seed(42);
    solver.RandomState().Seed(42);
    Probe* gameProbe = AddProbe(game);
    Probe* solverProbe = AddProbe(solver);
    for (int i = 0; i < 20; ++i) {
        game.Step(kFrame);
        for (int j = 0; j < 3; ++j) solver.Step(kFrame);
        solver.RandomState().Seed(1);  // the solver restarts its stream for every replay
    }
    EXPECT_EQ(gameProbe->draws, UndisturbedDraws(42, 20));
    EXPECT_NE(solverProbe->draws, gameProbe->draws);
}

TEST(Worlds, SeedingAWorldInUseRestartsOnlyItsStream) {
    World game;
    game.RandomState().Seed(5);
    const std::uint32_t first = game.RandomState().Next();
    World tool;  // the newest world: in use between frames
    Random::InitState(5);
    EXPECT_EQ(tool.RandomState().Next(), first);
    game.RandomState().Seed(5);
    tool.RandomState().Seed(99);
    EXPECT_EQ(game.RandomState().Next(), first);
}

// A routine's waits run on the clock of the world whose component it was started on.
struct Waiter : Component {
    std::int64_t resumedAt = -1;
    Routine WaitHalfASecond() {
        co_await Wait{0.5f};
        resumedAt = GetWorld().Time().frameCount;
    }
};

TEST(Worlds, ARoutineStartedWhileAnotherWorldIsInUseWaitsOnItsOwnClock) {
    World late;
    for (int i = 0; i < 600; ++i) late.Step(kFrame);  // ten seconds ahead
    World fresh;
    Waiter* waiter = fresh.CreateObject("Waiter")->AddComponent<Waiter>();
    Probe* starter = AddProbe(late);
    starter->during = [&] {
        if (waiter->resumedAt < 0 && !fresh.Routines().RunningCount()) waiter->StartRoutine(waiter->WaitHalfASecond());
    };
    late.Step(kFrame);
    ASSERT_EQ(fresh.Routines().RunningCount(), 1u);
    for (int i = 0; i < 40 && waiter->resumedAt < 0; ++i) fresh.Step(kFrame);
    EXPECT_EQ(waiter->resumedAt, 29) << "in the 30th frame: half a second of the waiter's own world";
}

// A manager with a static accessor, as the game's managers have.
struct Manager : Component {
    static inline WorldInstance<Manager> Instance;
    void Awake() override { Instance = this; }
};

TEST(Worlds, AStaticAccessorAnswersWithTheInstanceOfTheWorldInUse) {
    World game;
    Manager* ours = game.CreateObject("Manager")->AddComponent<Manager>();
    auto level = std::make_unique<World>();
    Manager* theirs = level->CreateObject("Manager")->AddComponent<Manager>();
    Probe* probe = AddProbe(game);
    Manager* seenInFrame = nullptr;
    probe->during = [&] { seenInFrame = Manager::Instance.Get(); };
    game.Step(kFrame);
    EXPECT_EQ(seenInFrame, ours) << "not the instance of the world made last";
    {
        ActiveWorld active(*level);
        EXPECT_EQ(Manager::Instance.Get(), theirs);
    }

    level->DestroyImmediate(theirs->Object());
    {
        ActiveWorld active(*level);
        EXPECT_EQ(Manager::Instance.Get(), nullptr) << "a destroyed instance reads as empty";
    }
    level.reset();  // its instances go with it
    EXPECT_EQ(Manager::Instance.Get(), ours);
    game.DestroyImmediate(ours->Object());
    EXPECT_EQ(Manager::Instance.Get(), nullptr);
}

// A lower piece raises, a higher one listens: each world's raise reaches only its own listeners.
struct Raiser {
    static inline WorldSignal<int> Happened;
};
struct Listener : Component {
    std::vector<int> heard;
    std::function<void()> onHear;
    void Awake() override {
        Raiser::Happened.Listen(*this, [this](int value) {
            heard.push_back(value);
            if (onHear) onHear();
        });
    }
};

TEST(Worlds, ASignalRaisedInOneWorldReachesOnlyTheListenersOfThatWorld) {
    World game;
    auto level = std::make_unique<World>();
    Listener* ours = game.CreateObject("Listener")->AddComponent<Listener>();
    Listener* theirs = level->CreateObject("Listener")->AddComponent<Listener>();

    Raiser::Happened.Raise(*level, 1);
    Raiser::Happened.Raise(game, 2);
    EXPECT_EQ(ours->heard, std::vector<int>{2});
    EXPECT_EQ(theirs->heard, std::vector<int>{1});

    level.reset();  // its listeners go with it; the game's still hear
    Raiser::Happened.Raise(game, 3);
    EXPECT_EQ(ours->heard, (std::vector<int>{2, 3}));
}

TEST(Worlds, ASignalSkipsDestroyedListenersAndOnesThatJoinDuringTheRaise) {
    World world;
    Listener* first = world.CreateObject("First")->AddComponent<Listener>();
    Listener* gone = world.CreateObject("Gone")->AddComponent<Listener>();
    Listener* late = nullptr;
    first->onHear = [&] {
        if (!late) late = world.CreateObject("Late")->AddComponent<Listener>();  // listens from its Awake
    };
    world.DestroyImmediate(gone->Object());

    Raiser::Happened.Raise(world, 7);
    EXPECT_EQ(first->heard, std::vector<int>{7});
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->heard.empty()) << "a listener that joins during a raise hears the next one";
    EXPECT_EQ(Raiser::Happened.ListenerCount(world), 2u);

    Raiser::Happened.Raise(world, 8);
    EXPECT_EQ(late->heard, std::vector<int>{8});
}

// A signal seldom raised, listened to afresh by each scene load: the listeners that are gone
// are dropped as new ones begin listening, so the list holds no more than those alive.
TEST(Worlds, ASignalNeverRaisedKeepsNoListenersThatAreGone) {
    World world;
    for (int load = 0; load < 50; ++load) {
        Listener* listener = world.CreateObject("Listener")->AddComponent<Listener>();
        world.DestroyImmediate(listener->Object());
    }
    world.CreateObject("Listener")->AddComponent<Listener>();
    EXPECT_EQ(Raiser::Happened.ListenerCount(world), 1u);
    EXPECT_EQ(Raiser::Happened.HeldCount(world), 1u) << "the gone listeners piled up";
}

TEST(WorldsDeathTest, AskingForTheWorldWithNoneAliveEndsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    EXPECT_DEATH(World::Current(), "No world exists");
}

}  // namespace
