// Delayed routines and scheduled calls.
#include "engine/core/routine_scheduler.hpp"

#include <array>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Runs the routines and scheduled calls of Host components in a stepped world and checks in which
// frame each part runs. A routine goes up to its first wait inside StartRoutine; later parts
// resume from world.Step and note the frame number in the host's log. The fixture's Frame steps
// 1/60 s at a time, and since frames count from 0, the nth step is frame n - 1.
struct Host : Component {
    std::vector<std::string> log;
    Routine WaitThenNote(float seconds) {
        log.push_back("start");
        co_await Wait{seconds};
        log.push_back("after " + std::to_string(GetWorld().Time().frameCount));
    }
    Routine Frames() {
        co_await NextFrame();
        log.push_back("next " + std::to_string(GetWorld().Time().frameCount));
        co_await EndOfFrame();
        log.push_back("end " + std::to_string(GetWorld().Time().frameCount));
    }
    bool flag = false;
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until " + std::to_string(GetWorld().Time().frameCount));
    }
    Routine DeactivateSelf() {
        log.push_back("before");
        Object()->SetActive(false);
        log.push_back("still running until the next wait");
        co_await NextFrame();
        log.push_back("never");
    }
};

// A routine whose locals must come through its waits whole: it fills them with its own mark
// and checks them when it resumes.
Routine Marked(int mark, int& wrong, int& done) {
    std::array<int, 32> locals{};
    locals.fill(mark);
    co_await NextFrame();
    for (int value : locals)
        if (value != mark) ++wrong;
    ++done;
}

class RoutineTest : public ::testing::Test {
protected:
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    World world;
    // Points to a component that lives in the world. The world is declared above it because
    // members are initialised in order and this one needs it.
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitResumesInTheFirstFrameWhoseGameTimeReachesIt) {
    // 0.15 s at 60 frames per second is exactly nine frames (frame numbers count from 0).
    host->StartRoutine(host->WaitThenNote(0.15f));
    EXPECT_EQ(host->log, std::vector<std::string>{"start"}) << "runs at once until its first wait";
    Frame(8);
    EXPECT_EQ(host->log.size(), 1u);
    Frame(1);
    EXPECT_EQ(host->log.back(), "after 8");
}

// Routine frames are reused as routines end: a frame is never handed to a new routine while
// its own is still waiting, however routines of one size start and end around it.
TEST_F(RoutineTest, RoutinesStartedAsOthersEndKeepTheirOwnLocals) {
    int wrong = 0, done = 0;
    host->StartRoutine(Marked(1, wrong, done));
    for (int round = 0; round < 4; ++round) {
        // Marks run from 10 to 29, so no two routines share a value. A NextFrame awaited before
        // frame n resumes in frame n + 1, so each round starts while the round before is still
        // waiting.
        for (int i = 0; i < 5; ++i) host->StartRoutine(Marked(10 + round * 5 + i, wrong, done));
        Frame();
    }
    host->StartRoutine(host->WaitThenNote(0.0f));
    Frame(2);
    // One routine from the start and four rounds of five: 1 + 4 * 5 = 21.
    EXPECT_EQ(done, 21);
    EXPECT_EQ(wrong, 0);
}

TEST_F(RoutineTest, WaitCountsScaledTime) {
    world.Time().timeScale = 0.5f;
    host->StartRoutine(host->WaitThenNote(0.5f));
    // At half speed a frame adds 1/120 s of game time, so 0.5 s takes 60 frames.
    Frame(59);
    EXPECT_EQ(host->log.size(), 1u);
    Frame(1);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndWaitUntil) {
    host->StartRoutine(host->Frames());
    host->StartRoutine(host->Until());
    Frame(3);
    host->flag = true;
    Frame(1);
    // EndOfFrame resumes later in the same frame 1, not in the next. The first three steps cover
    // frames 0 to 2 with the flag down, so Until resumes in frame 3.
    EXPECT_EQ(host->log, (std::vector<std::string>{"next 1", "end 1", "until 3"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
    host->StartRoutine(host->WaitThenNote(0.1f));
    host->Object()->SetActive(false);
    host->Object()->SetActive(true);
    Frame(30);
    EXPECT_EQ(host->log, std::vector<std::string>{"start"});
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    host->StartRoutine(host->DeactivateSelf());
    host->Object()->SetActive(true);
    Frame(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"before", "still running until the next wait"}));
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    host->StartRoutine(host->WaitThenNote(0.05f));
    world.Destroy(host->Object());
    Frame(10);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsStartNoRoutines) {
    host->Object()->SetActive(false);
    // Calling the routine function just creates the routine. With the start refused the id is 0
    // and the body has not run, so not even "start" is logged.
    EXPECT_EQ(host->StartRoutine(host->WaitThenNote(0.1f)), 0u);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    RoutineId first = host->StartRoutine(host->WaitThenNote(0.1f));
    host->StartRoutine(host->WaitThenNote(0.1f));
    host->StopRoutine(first);
    Frame(10);
    // 0.1 s is six frames, the last of them frame 5.
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "start", "after 5"}));
}

TEST_F(RoutineTest, ScheduledCallsRunOnceAndCancelPerComponent) {
    Host* other = world.CreateObject("Other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    host->Invoke([&] { ++mine; }, 0.1f);
    host->Invoke([&] { ++mine; }, 0.2f);
    other->Invoke([&] { ++theirs; }, 0.2f);
    // Seven frames fall between the two delays of six and twelve frames, so host's second call is
    // still pending when it is cancelled.
    Frame(7);
    EXPECT_EQ(mine, 1);
    host->CancelInvokes();
    Frame(20);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 1);
}

}  // namespace
