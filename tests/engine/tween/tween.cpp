// The tween timeline: duration, ease, delay, loops, killing, callbacks, targets.
#include "engine/tween/tween.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {
namespace {

// A component a value tween writes into, so a write after its object is gone
// is a use of freed memory that the sanitizer reports.
class Holder : public Component {
public:
    float value = 0.0f;
};

// Gives each test a fresh world with its own tween system and one object. The members are
// initialised in declaration order, so world has to stay ahead of the members built from it.
class TweenTest : public ::testing::Test {
protected:
    // The default step of 0.25 is exact in binary, so four frames add up to exactly one second and
    // tests can compare end points with ==.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

    World world;
    TweenSystem& tweens = world.AddSystem<TweenSystem>();
    SceneObject* object = world.CreateObject("Mover");
    Transform& transform = object->GetTransform();
    // No tween that uses Sink() aims for -1, so a value that was not written yet stands out.
    float value = -1.0f;  // written by value tweens
    std::function<void(float)> Sink() {
        return [this](float v) { value = v; };
    }
};

struct EaseCase {
    Ease ease;
    // Expected Evaluate(ease, 0.5): 0.5 for Linear, 0.75 for OutQuad.
    float progressAtHalf;
};

class MoveEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(MoveEaseTest, ReachesItsEndExactlyAtItsDurationAndFollowsTheEase) {
    const glm::vec3 start{1.0f, 2.0f, 3.0f};
    // The axes move by +4, -4 and +4 from different starts, so mixed-up components or a lost sign
    // show. With OutQuad the halfway point is (4, -1, 6).
    const glm::vec3 end{5.0f, -2.0f, 7.0f};
    transform.SetPosition(start);
    int completions = 0;
    Tween tween = Tweens::Move(transform, end, 1.0f).SetEase(GetParam().ease).OnComplete([&] { ++completions; });

    Frames(2);
    const float p = GetParam().progressAtHalf;
    EXPECT_FLOAT_EQ(transform.Position().x, 1.0f + 4.0f * p);
    EXPECT_FLOAT_EQ(transform.Position().y, 2.0f - 4.0f * p);
    EXPECT_FLOAT_EQ(transform.Position().z, 3.0f + 4.0f * p);

    // At 0.75 s the tween must still be short of its end; OutQuad has x at 4.75 there.
    Frames(1);
    EXPECT_NE(transform.Position(), end);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);

    Frames(1);
    // Compared exactly: the end must be the value that was passed in, without interpolation error.
    EXPECT_EQ(transform.Position(), end);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);

    // Extra frames show that a finished tween neither writes again nor completes a second time.
    Frames(2);
    EXPECT_EQ(transform.Position(), end);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Eases, MoveEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::OutQuad, 0.75f}));

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Tweens::Float(0.0f, 8.0f, 1.0f, Sink());
    Frames(2);
    // 8 * 0.75 = 6; Linear would give 4.
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(TweenTest, FramesThatDoNotAddUpExactlyStillEndOnTheLastOne) {
    int completions = 0;
    Tweens::Float(0.0f, 1.0f, 1.0f, Sink()).OnComplete([&] { ++completions; });
    // 1/60 has no exact float form, so sixty added steps may come out slightly under or over 1.
    // The tween must still end on frame 60, neither one frame early nor one late.
    Frames(59, 1.0f / 60.0f);
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(completions, 0);
    Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    int updates = 0;
    Tween tween = Tweens::Move(transform, {10.0f, 0.0f, 0.0f}, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f)
                      .OnUpdate([&] { ++updates; });

    Frames(1);
    EXPECT_TRUE(tween.IsActive());
    // A waiting tween counts as active but not as playing.
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(transform.Position(), glm::vec3(0.0f));
    EXPECT_EQ(updates, 0);

    transform.SetPosition({2.0f, 0.0f, 0.0f});  // moved while the tween waits
    Frames(1);                                  // the delay ends: the start is taken here
    EXPECT_TRUE(tween.IsPlaying());
    // The delay is used up exactly, so no time is left over and the first write is the start value
    // itself.
    EXPECT_EQ(transform.Position(), glm::vec3(2.0f, 0.0f, 0.0f));
    Frames(2);
    // Half of the way from the new start: 2 + (10 - 2) * 0.5 = 6. A start read when the tween was
    // created would give 5.
    EXPECT_FLOAT_EQ(transform.Position().x, 6.0f);
    Frames(2);
    EXPECT_EQ(transform.Position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tween.IsActive());
    // One update on the frame that ends the delay plus four while playing; the waiting frame
    // doesn't count.
    EXPECT_EQ(updates, 5);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCarriesIntoThePlay) {
    Tweens::Float(0.0f, 1.0f, 1.0f, Sink()).SetEase(Ease::Linear).SetDelay(0.4f);
    Frames(2);  // 0.5 s: 0.1 s past the delay
    EXPECT_NEAR(value, 0.1f, 1e-6f);
}

// Each leg of a yoyo ends exactly on its end value; legs alternate 0 -> 10 -> 0 ...
TEST_F(TweenTest, YoyoLegsEndExactlyOnTheirEndValues) {
    // Odd counts end away from the start at 10, even counts end back at 0.
    for (int count : {1, 2, 3, 4}) {
        SCOPED_TRACE("loops " + std::to_string(count));
        int completions = 0;
        Tween tween = Tweens::Float(0.0f, 10.0f, 1.0f, Sink())
                          .SetEase(Ease::Linear)
                          .SetLoops(count, LoopType::Yoyo)
                          .OnComplete([&] { ++completions; });
        for (int leg = 0; leg < count; ++leg) {
            Frames(2);
            EXPECT_FLOAT_EQ(value, 5.0f);
            Frames(2);
            EXPECT_EQ(value, leg % 2 == 0 ? 10.0f : 0.0f) << "leg " << leg;
        }
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 1);
        // The value must stay on the last leg's end and not run on into another leg.
        Frames(3);
        EXPECT_EQ(value, count % 2 == 1 ? 10.0f : 0.0f);
    }
}

TEST_F(TweenTest, YoyoEndsOnItsEndValueWhenTheLastFrameOvershoots) {
    Tweens::Float(0.0f, 10.0f, 1.0f, Sink()).SetLoops(2, LoopType::Yoyo);
    Frames(6, 0.3f);  // 1.8 s in
    EXPECT_GT(value, 0.0f);
    // The 0.1 s beyond the two legs must be dropped; carried on, it would show a point of a third
    // leg.
    Frames(1, 0.3f);  // 2.1 s: past the end
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, YoyoReturnLegRetracesTheWayOut) {
    std::vector<float> values;
    // With the default OutQuad the way out is 0.4375, 0.75, 0.9375, 1 and the way back 0.9375,
    // 0.75, 0.4375, 0. Easing the return leg afresh would make its first value 0.5625.
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); }).SetLoops(2, LoopType::Yoyo);
    Frames(8);
    // ASSERT, since the loop below indexes up to element 6.
    ASSERT_EQ(values.size(), 8u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[4 + i], values[2 - i]) << i;
}

TEST_F(TweenTest, RestartLoopsBeginEachLoopFromTheStart) {
    int completions = 0;
    Tweens::Float(0.0f, 10.0f, 1.0f, Sink()).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    // 1.25 s in, so 0.25 of the second loop: 10 * 0.25 = 2.5.
    Frames(5);  // a quarter into the second loop
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_EQ(completions, 0);
    // At 3 s the last loop ends on the end value. Ends of earlier loops are different: there
    // Restart already shows the next loop's start.
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        int completions = 0;
        Tween tween = Tweens::Float(0.0f, 1.0f, 0.5f, Sink())
                          .SetEase(Ease::Linear)
                          .SetLoops(-1, type)
                          .OnComplete([&] { ++completions; });
        // A loop takes two frames, so 101 frames stop halfway through the 51st, which runs
        // forwards for both types: 0.5.
        Frames(101);  // 50.5 loops
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        EXPECT_FLOAT_EQ(value, 0.5f);
        Frames(1);  // the 51st loop ends: forwards for Restart, backwards for Yoyo
        EXPECT_EQ(value, type == LoopType::Restart ? 0.0f : 1.0f);
        // An endless tween has no last loop to end on. Completing it here gives the end value 1
        // for both types and still calls OnComplete once.
        tween.Kill(true);
        EXPECT_EQ(value, 1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, KillWithoutCompletionStaysPutAndSkipsOnComplete) {
    int completions = 0;
    Tween tween = Tweens::Move(transform, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(2);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Frames(4);
    // Halfway at the time of the kill, and still there four frames later.
    EXPECT_FLOAT_EQ(transform.Position().x, 5.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsOnCompleteOnce) {
    int completions = 0;
    int updatesAfterKill = 0;
    bool killed = false;
    // Adding the flag counts just the updates that come after Kill has returned; while Kill(true)
    // runs, killed is still false.
    Tween tween = Tweens::Move(transform, {10.0f, 0.0f, 0.0f}, 1.0f)
                      .OnUpdate([&] { updatesAfterKill += killed; })
                      .OnComplete([&] { ++completions; });
    Frames(2);
    tween.Kill(true);
    killed = true;
    EXPECT_EQ(transform.Position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    // A second kill through the same handle must do nothing, or the completion count would reach
    // 2.
    tween.Kill(true);
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updatesAfterKill, 0);
}

TEST_F(TweenTest, KillWithCompletionDuringTheDelayTakesTheStartThenEnds) {
    float source = 3.0f;
    std::vector<float> written;
    // The getter has not been read when the kill comes during the delay. Kill(true) reads 3 as the
    // start, and after an even number of yoyo legs the end is that start again, so there is a
    // single write of 3 and none of 7.
    Tween tween = Tweens::To([&] { return source; }, [&](float v) { written.push_back(v); }, 7.0f, 1.0f)
                      .SetDelay(1.0f)
                      .SetLoops(2, LoopType::Yoyo);
    Frames(1);
    tween.Kill(true);  // two yoyo legs end where they began
    EXPECT_EQ(written, std::vector<float>{3.0f});
}

TEST_F(TweenTest, KillingTheTweenUpdatedNextFromOnCompleteStopsItBeforeItsStep) {
    int laterWrites = 0;
    int earlierWrites = 0;
    Tween earlier = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++earlierWrites; });
    // Declared empty so that the callback can capture it by reference; it is filled below, before
    // the callback first runs.
    Tween later;
    // A null setter is allowed: the tween writes nothing but still keeps time and calls its
    // callbacks.
    Tweens::Float(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] {
        earlier.Kill();
        later.Kill();
    });
    // Started after the killer, so it steps after it. In frame 2 the order is earlier, killer,
    // later, which puts one victim on each side of the killer.
    later = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++laterWrites; });
    Frames(2);
    EXPECT_EQ(earlierWrites, 2);  // stepped before the killer in that update
    EXPECT_EQ(laterWrites, 1);    // killed before its step: it neither ran nor ran twice
    EXPECT_FALSE(earlier.IsActive());
    EXPECT_FALSE(later.IsActive());
    Frames(4);
    EXPECT_EQ(earlierWrites, 2);
    EXPECT_EQ(laterWrites, 1);
}

TEST_F(TweenTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    int updates = 0;
    Tween self;
    self = Tweens::Float(0.0f, 1.0f, 1.0f, Sink()).OnUpdate([&] {
        // Kill(true) from inside OnUpdate writes the end value but must not call OnUpdate again;
        // otherwise updates would pass 2.
        if (++updates == 2) self.Kill(true);
    });
    Tween endless = Tweens::Float(0.0f, 1.0f, 0.5f, nullptr).SetLoops(-1);
    Tween other;
    int otherCompletions = 0;
    other = Tweens::Float(0.0f, 1.0f, 0.75f, nullptr).OnComplete([&] {
        ++otherCompletions;
        other.Kill(true);  // already ending: nothing more happens
        // Called while the system is still stepping its tweens, so KillAll has to cope with an
        // update in progress.
        tweens.KillAll();
    });
    Frames(4);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ASetterThatKillsItsTweenEndsItThere) {
    int callbacks = 0;
    Tween tween;
    // One frame is the whole duration, so both callbacks would be due right after this first
    // write. The kill inside the setter has to cancel them.
    tween = Tweens::Float(0.0f, 1.0f, 0.25f, [&](float) { tween.Kill(); })
                .OnUpdate([&] { ++callbacks; })
                .OnComplete([&] { ++callbacks; });
    Frames(2);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, ACallbackKeepsItsCapturesWhileItRunsAndLetsGoAfterTheUpdate) {
    auto token = std::make_shared<int>(0);
    Tween tween;
    // The handle is captured by reference and the token by value, so the callback owns one share
    // of the token.
    tween = Tweens::Float(0.0f, 1.0f, 1.0f, nullptr).OnUpdate([&tween, token] {
        tween.Kill();
        // If Kill destroyed the callback at once, this line would use a capture that is already
        // gone.
        ++*token;  // still ours after killing the tween that owns this callback
    });
    // One share here and one in the stored callback; a leftover copy of the callback would raise
    // the count.
    EXPECT_EQ(token.use_count(), 2);
    Frames(1);
    EXPECT_EQ(*token, 1);
    // The callback is released by the end of the update even though the handle still exists.
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenTest, ATweenStartedFromOnCompleteTakesItsFirstStepNextFrame) {
    std::vector<std::string> journal;
    Tween second;
    Tweens::Float(0.0f, 1.0f, 0.5f, [&](float v) { journal.push_back("a " + std::to_string(v)); })
        .SetEase(Ease::Linear)
        .OnComplete([&] {
            // Started during the update of frame 2. Its first entry is 3, halfway from 2 to 4, in
            // frame 3, so it neither steps in the frame that created it nor writes its start
            // value.
            second = Tweens::Float(2.0f, 4.0f, 0.5f, [&](float v) { journal.push_back("b " + std::to_string(v)); })
                         .SetEase(Ease::Linear)
                         .OnComplete([&] { journal.push_back("b done"); });
        });
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a 0.500000", "a 1.000000"}));
    EXPECT_TRUE(second.IsActive());
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a 0.500000", "a 1.000000", "b 3.000000", "b 4.000000", "b done"}));
}

TEST_F(TweenTest, AnOldHandleNeverAnswersForATweenInItsReusedSlot) {
    Tween old = Tweens::Float(0.0f, 1.0f, 0.25f, nullptr);
    Frames(1);  // ends; the slot is free again
    Tween fresh = Tweens::Float(0.0f, 1.0f, 1.0f, Sink()).SetEase(Ease::Linear);
    old.Kill(true);
    // If the old handle reached the new tween, the 5 s delay would keep it from getting to 1 in
    // the four frames below.
    old.SetDelay(5.0f).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(4);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, AHandleOutlivesItsWorld) {
    Tween tween;
    {
        World other;
        other.AddSystem<TweenSystem>();
        // The call names no world. The fixture's world exists as well, but the tween has to belong
        // to the newer one, since the handle goes inactive when that world ends.
        tween = Tweens::Float(0.0f, 1.0f, 1.0f, nullptr);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    tween.SetEase(Ease::Linear).Kill(true);
    EXPECT_FALSE(Tween().IsActive());
    // Setters on an empty handle can still be chained; they have no effect and drop the callback.
    Tween().OnComplete([] { FAIL(); }).Kill(true);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedMidwayDiesQuietly) {
    Holder* holder = object->AddComponent<Holder>();
    int callbacks = 0;
    Tween move = Tweens::Move(transform, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    // The setter holds a raw pointer into the object, so the SetTarget below is what ends the
    // writes once the object is gone.
    Tween bound = Tweens::Float(0.0f, 1.0f, 1.0f, [holder](float v) { holder->value = v; })
                      .SetTarget(object)
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; });
    Frames(1);
    EXPECT_EQ(callbacks, 1);
    world.Destroy(object);  // at the end of the next frame
    // The object is still there while this frame's tweens step, so bound updates a second time
    // before the destruction.
    Frames(1);
    EXPECT_EQ(callbacks, 2);
    Frames(4);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(callbacks, 2);
    // Completing a tween that died with its target must not call OnComplete afterwards.
    move.Kill(true);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TweenTest, ATargetDestroyedByAnEarlierCallbackInTheSameUpdateStopsLaterTweens) {
    Holder* holder = object->AddComponent<Holder>();
    int writes = 0;
    // Comes before the writer in step order. In frame 2 it destroys the object in the same update,
    // ahead of the writer's turn, so the single write is from frame 1.
    Tweens::Float(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] { world.DestroyImmediate(object); });
    Tweens::Float(0.0f, 1.0f, 1.0f, [&, holder](float v) {
        holder->value = v;
        ++writes;
    }).SetTarget(object);
    Frames(3);
    EXPECT_EQ(writes, 1);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatObjectsTweens) {
    SceneObject* bystander = world.CreateObject("Bystander");
    int completions = 0;
    // Bound to the object through its transform without a SetTarget call, which is why the kill
    // below counts two tweens.
    Tweens::Move(transform, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Float(0.0f, 1.0f, 1.0f, nullptr).SetTarget(object).OnComplete([&] { ++completions; });
    Tween other = Tweens::Scale(bystander->GetTransform(), 2.0f, 1.0f);
    Tween unbound = Tweens::Float(0.0f, 1.0f, 1.0f, Sink());
    Frames(1);
    EXPECT_EQ(Tweens::KillTweensOf(object, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(transform.Position(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(unbound.IsActive());
    // The return value is the number of tweens killed, so a second call finds none.
    EXPECT_EQ(Tweens::KillTweensOf(object), 0);
}

TEST_F(TweenTest, TimeScaleHalvesTheSpeed) {
    world.Time().timeScale = 0.5f;
    Tween tween = Tweens::Float(0.0f, 1.0f, 1.0f, Sink()).SetEase(Ease::Linear);
    // One second of frames gives the tween 0.5 s at half speed.
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(tween.IsActive());
    Frames(4);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AnAuthoredCurveEasesAndMayOvershoot) {
    // The middle key has value 1.5 at time 0.5, so the midpoint is 4 * 1.5 = 6: progress from a
    // curve is not clamped to 1.
    const Curve overshoot({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Tweens::Move(transform, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(overshoot);
    Frames(2);
    EXPECT_FLOAT_EQ(transform.Position().x, 6.0f);  // past the end at the midpoint
    Frames(2);
    EXPECT_EQ(transform.Position().x, 4.0f);
}

TEST_F(TweenTest, ACurveThatReturnsToZeroEndsOnTheStartValue) {
    // A wobble: out to the end value and back.
    const Curve wobble({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    Tween tween = Tweens::Float(0.0f, -0.8f, 1.0f, Sink()).SetEase(wobble);
    Frames(2);
    EXPECT_FLOAT_EQ(value, -0.8f);
    // Completion applies the curve's final value and not plain progress 1. This curve ends at 0,
    // so the result is the start value and not -0.8.
    tween.Kill(true);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstStep) {
    int completions = 0;
    // The delay ends exactly on the first frame and leaves 0 s of a 0 s duration, so elapsed over
    // duration has no meaning here. The tween goes straight to its end in that step.
    Tweens::Float(0.0f, 3.0f, 0.0f, Sink()).SetDelay(0.25f).OnComplete([&] { ++completions; });
    Frames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

// Tweens step in start order, so of two tweens writing one value the later
// stands; the list keeps that order when earlier tweens end and are let go,
// and the handles of the others still name them.
TEST_F(TweenTest, TweensStepInStartOrderAlsoAfterEarlierOnesAreReleased) {
    std::vector<std::string> journal;
    auto writer = [&](std::string name) {
        // The name is captured by value because it is a parameter that is gone once writer
        // returns; the journal outlives the setters.
        return [&journal, name](float v) { journal.push_back(name + " " + std::to_string(v)); };
    };
    Tween first = Tweens::Float(0.0f, 1.0f, 0.25f, writer("a")).SetEase(Ease::Linear);
    Tween second = Tweens::Float(0.0f, 4.0f, 1.0f, writer("b")).SetEase(Ease::Linear);
    Tween third = Tweens::Float(0.0f, 4.0f, 0.5f, writer("c")).SetEase(Ease::Linear);
    Tween fourth = Tweens::Float(0.0f, 4.0f, 1.0f, writer("d")).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a 1.000000", "b 1.000000", "c 2.000000", "d 1.000000"}));
    journal.clear();
    Frames(1);  // "a" is gone
    EXPECT_EQ(journal, (std::vector<std::string>{"b 2.000000", "c 4.000000", "d 2.000000"}));
    journal.clear();
    Frames(1);  // "c" is gone too
    EXPECT_EQ(journal, (std::vector<std::string>{"b 3.000000", "d 3.000000"}));
    journal.clear();

    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(third.IsActive());
    // Two entries ahead of this one have been released by now, so the handle must still find "d"
    // and not whichever tween sits at its old position.
    fourth.Kill(true);
    EXPECT_EQ(journal, std::vector<std::string>{"d 4.000000"});
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenTest, ManyTweensStartedFromACallbackWaitForTheNextFrameAndTheUpdateGoesOn) {
    // Sized up front and not resized later, because the tweens keep pointers to its elements.
    // Starting 3000 from one callback makes it likely that the system's storage grows while that
    // callback is running.
    std::vector<float> started(3000, -1.0f);
    int laterWrites = 0;
    Tweens::Float(0.0f, 1.0f, 1.0f, nullptr).OnUpdate([&] {
        // Starts the batch once. In frame 2 this callback runs before the new tweens have written,
        // so started[0] is still -1 and it is the count of 3002 that stops a second batch.
        if (started[0] != -1.0f || tweens.ActiveCount() > 2) return;
        for (float& v : started) Tweens::Float(0.0f, 1.0f, 1.0f, &v, nullptr).SetEase(Ease::Linear);
    });
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++laterWrites; });
    Frames(1);
    // The tween behind the one that started the batch still gets its step in the same update.
    EXPECT_EQ(laterWrites, 1);
    EXPECT_EQ(started.front(), -1.0f);
    EXPECT_EQ(started.back(), -1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 3002);
    Frames(1);
    EXPECT_EQ(laterWrites, 2);
    EXPECT_EQ(started.front(), 0.25f);
    EXPECT_EQ(started.back(), 0.25f);
}

// A target seen alive earlier in an update and ended by a callback after that
// stops the tweens bound to it that come later in the same update.
TEST_F(TweenTest, ATargetEndedByACallbackAfterItWasSeenAliveStopsLaterTweensBoundToIt) {
    Holder* holder = object->AddComponent<Holder>();
    int laterWrites = 0;
    // First in step order, so in frame 2 the object is found alive here before the next tween's
    // callback destroys it.
    Tweens::Float(0.0f, 1.0f, 1.0f, &holder->value, object);
    Tweens::Float(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] { world.DestroyImmediate(object); });
    // Keeping the "alive" answer for the rest of the update would let this write a second time in
    // frame 2.
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++laterWrites; }).SetTarget(object);
    Frames(3);
    EXPECT_EQ(laterWrites, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
