// The scissor's slide, cut, wrong hits and shakes, and how it goes on when what it aimed
// at is gone, on real pieces with real physics.
#include "game/puzzle/scissor.hpp"

#include "game/puzzle/auto_looper.hpp"
#include "tests/game/puzzle/puzzle_fixture.hpp"

using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;

namespace {

class ScissorTest : public PuzzleFixture {
protected:
    bool Tappable(const Scissor* s) const {
        return !s->hasSend && !s->OnWrongHitPhase() && s->tapCollider && s->tapCollider->Enabled();
    }
};

TEST_F(ScissorTest, AWrongColourTurnsBackToItsSavedPoseAndCanBeTappedAgain) {
    Rope* rope = MakeRope(InGameColors::Red, {0, 0, 3});
    Scissor* scissor = MakeScissor(InGameColors::Blue, {0, 0, 0});
    Settle();
    const glm::vec3 start = scissor->GetTransform().Position();
    LogCapture log;
    scissor->Tap();
    EXPECT_TRUE(scissor->hasSend);
    EXPECT_FALSE(scissor->tapCollider->Enabled());

    // Slide until the hit.
    int frames = 0;
    while (!log.Contains(LogLevel::Info, "Hit! Turn Back") && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(log.Contains(LogLevel::Info, "Scissor hit Wrong Rope"));
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Hit! Turn Back", "Scissor hit Wrong Rope"}));
    const float distance = glm::distance(scissor->GetTransform().Position(), start);
    EXPECT_GT(distance, 1.5f);
    EXPECT_TRUE(scissor->OnWrongHitPhase());
    scissor->Tap();  // ignored while turning back
    EXPECT_TRUE(scissor->OnWrongHitPhase());

    // 0.25 s spin, then distance / moveSpeed seconds home.
    Seconds(0.25f + distance / scissor->moveSpeed - 0.05f);
    EXPECT_FALSE(Tappable(scissor));
    Seconds(0.1f);
    EXPECT_TRUE(Tappable(scissor));
    EXPECT_NEAR(glm::distance(scissor->GetTransform().Position(), start), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(scissor->GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    EXPECT_FALSE(rope->IsCompleted());
    EXPECT_EQ(log.Count(LogLevel::Info, "Hit! Turn Back"), 1);
}

TEST_F(ScissorTest, TheSlideTakesDistanceOverSpeedAndTheQuarterTurnEndsWithIt) {
    checker->turnAround = true;
    Scissor* scissor = MakeScissor(InGameColors::Blue, {0, 0, 0});
    scissor->moveSpeed = 6.0f;
    scissor->autoDetect = false;
    Settle();
    scissor->visualize->SetLocalPosition({0, 0, 3});  // nothing to hit: the marker stays 3 units ahead
    scissor->Tap();
    Seconds(0.3f);
    const glm::vec3 forward = scissor->GetTransform().Forward();
    EXPECT_NEAR(scissor->GetTransform().Right().x, 1.0f, 1e-4f) << "no turn before 0.3 s";
    EXPECT_LT(scissor->GetTransform().Position().z, 3.0f);
    Seconds(0.2f);
    EXPECT_NEAR(scissor->GetTransform().Position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(scissor->GetTransform().Up().x, -1.0f, 1e-4f) << "a quarter turn about its forward axis";
    EXPECT_NEAR(glm::dot(forward, scissor->GetTransform().Forward()), 1.0f, 1e-4f);
    EXPECT_TRUE(scissor->hasSend) << "a scissor that hit nothing stays where it stopped";
    scissor->Tap();
    Seconds(0.5f);
    EXPECT_NEAR(scissor->GetTransform().Position().z, 3.0f, 1e-4f);
}

TEST_F(ScissorTest, ACutClosesTheScissorAndItCutsNoSecondRope) {
    Rope* first = MakeRope(InGameColors::Blue, {0, 0, 2});
    Rope* second = MakeRope(InGameColors::Blue, {0, 0, 2.6f});
    Scissor* scissor = MakeScissor(InGameColors::Blue, {0, 0, 0});
    Settle();
    Ref<engine::SceneObject> object(scissor->Object());
    LogCapture log;
    scissor->Tap();
    // Its parts, now that the aim marker has stayed behind in the scene.
    std::vector<Ref<engine::Transform>> parts;
    for (engine::Transform* child : scissor->GetTransform().Children()) parts.emplace_back(child);
    ASSERT_FALSE(parts.empty());
    int frames = 0;
    while (!first->IsCompleted() && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(first->IsCompleted());
    for (const auto& c : scissor->colliders) EXPECT_FALSE(c->Enabled()) << "colliders are off from the cut";
    Seconds(0.3f);
    for (const auto& part : parts) EXPECT_TRUE(part) << "its parts shrink away from 0.35 s";
    Seconds(0.3f);
    EXPECT_FALSE(object) << "gone 0.55 s after the cut";
    for (const auto& part : parts) EXPECT_FALSE(part);
    EXPECT_FALSE(second->IsCompleted());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Hit! Turn Back"));
}

TEST_F(ScissorTest, ASlidingScissorStrikingARestingOneTurnsBackAndTheOtherShakes) {
    Scissor* sliding = MakeScissor(InGameColors::Blue, {0, 0, 0});
    Scissor* resting = MakeScissor(InGameColors::Red, {0, 0, 3.5f}, 90.0f);
    Settle();
    const glm::quat restingPose = resting->GetTransform().Rotation();
    LogCapture log;
    sliding->Tap();
    int frames = 0;
    while (!log.Contains(LogLevel::Info, "Hit By Another Scissor") && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Hit! Turn Back"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Hit By Another Scissor"), 1);
    EXPECT_FALSE(Tappable(resting));
    EXPECT_FALSE(resting->hasSend);
    Seconds(0.5f);
    EXPECT_TRUE(Tappable(resting)) << "the shake lasts 0.5 s";
    EXPECT_NEAR(std::abs(glm::dot(resting->GetTransform().Rotation(), restingPose)), 1.0f, 1e-4f);
    Seconds(1.0f);
    EXPECT_TRUE(Tappable(sliding));
}

TEST_F(ScissorTest, TwoSlidingScissorsMeetingBothTurnBack) {
    Scissor* a = MakeScissor(InGameColors::Blue, {0, 0, 0});
    Scissor* b = MakeScissor(InGameColors::Red, {0, 0, 6}, 180.0f);
    a->autoDetect = b->autoDetect = false;
    Settle();
    LogCapture log;
    a->Tap();
    b->Tap();
    Seconds(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Hit! Turn Back"), 2);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Hit By Another Scissor"));
    Seconds(1.5f);
    EXPECT_TRUE(Tappable(a));
    EXPECT_TRUE(Tappable(b));
}

// Phone players tap fast: the blue scissor is tapped while the red one is still on its
// way to the red rope both aim at. The red one cuts it first; the blue one, arriving where
// the rope was, must go on to the blue rope behind instead of stopping there for good;
// also when every slide ends in a quarter turn. Parameters: seconds between the taps, turnAround.
class ScissorTapTimingTest : public ScissorTest, public ::testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(ScissorTapTimingTest, AScissorWhoseRopeWasCutFirstGoesOnToWhatLiesBehind) {
    const auto [between, turnAround] = GetParam();
    checker->turnAround = turnAround;
    Rope* red = MakeRope(InGameColors::Red, {0, 0, 1});
    Rope* blue = MakeRope(InGameColors::Blue, {2.0f, 0, 3});  // behind the red rope, in the blue lane only
    Scissor* first = MakeScissor(InGameColors::Red, {-0.8f, 0, -3});
    Scissor* second = MakeScissor(InGameColors::Blue, {0.8f, 0, -3});
    Settle();
    Ref<Scissor> late(second);
    LogCapture log;
    first->Tap();
    Seconds(between);
    second->Tap();
    EXPECT_NEAR(second->visualize->Position().z, 1.0f, 1e-3f) << "aimed at the red rope, still whole";
    Seconds(0.6f);
    EXPECT_TRUE(red->IsCompleted());
    Seconds(1.0f);
    EXPECT_TRUE(blue->IsCompleted()) << "the blue scissor stopped where the red rope was";
    EXPECT_FALSE(late) << "it cut the blue rope and is gone";
    EXPECT_EQ(checker->cutCount, 2);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Hit! Turn Back"));
}

INSTANTIATE_TEST_SUITE_P(TappedAfterTheFirst, ScissorTapTimingTest,
                         ::testing::Combine(::testing::Values(0.05f, 0.1f, 0.15f), ::testing::Bool()));

// The rope a scissor aimed at slides out of its lane before the scissor gets there: the
// scissor goes on to the rope behind it.
TEST_F(ScissorTest, WhenTheRopeItAimedAtHasMovedAwayAScissorGoesOnToWhatLiesBehind) {
    Rope* moving = MakeRope(InGameColors::Red, {0, 0, 1});
    Rope* behind = MakeRope(InGameColors::Red, {0, 0, 3});
    Scissor* scissor = MakeScissor(InGameColors::Red, {0, 0, -3});
    Settle();
    auto* looper = moving->Object()->AddComponent<AutoLooper>();
    looper->ToMoveX = 20.0f;  // out of the lane within 0.1 s, back only after 1.9 s
    looper->Duration = 1.0f;
    looper->Ease = engine::Ease::Linear;
    scissor->Tap();
    EXPECT_NEAR(scissor->visualize->Position().z, 1.0f, 1e-3f) << "aimed at the rope while it was in the lane";
    Seconds(1.5f);
    EXPECT_FALSE(moving->IsCompleted());
    EXPECT_TRUE(behind->IsCompleted());
    EXPECT_EQ(checker->cutCount, 1);
}

// A red scissor cuts the rope a second one aimed at, and nothing lies behind it: the second
// stays where the rope was, and a rope that comes into its lane later does not start it again.
TEST_F(ScissorTest, AScissorWhoseAimNowReachesNothingStaysWhereItStopped) {
    Rope* rope = MakeRope(InGameColors::Red, {0, 0, 1});
    Scissor* first = MakeScissor(InGameColors::Red, {-0.8f, 0, -3});
    Scissor* second = MakeScissor(InGameColors::Red, {0.8f, 0, -3});
    Settle();
    first->Tap();
    Seconds(0.1f);
    second->Tap();
    Seconds(1.0f);
    ASSERT_TRUE(rope->IsCompleted());
    EXPECT_TRUE(second->hasSend);
    EXPECT_NEAR(second->GetTransform().Position().z, 1.0f, 1e-3f);
    EXPECT_FALSE(second->moveTween.IsActive());
    EXPECT_FALSE(second->animator->GetBool("Cut")) << "come to rest, it shuts its blades";
    Rope* later = MakeRope(InGameColors::Red, {0.8f, 0, 3});
    Seconds(1.0f);
    EXPECT_NEAR(second->GetTransform().Position().z, 1.0f, 1e-3f) << "it does not keep looking ahead";
    EXPECT_FALSE(later->IsCompleted());
}

// A post that is gone as soon as anything touches it, the way a pressure plate goes down.
class VanishingPost : public engine::Component, public engine::ContactListener {
public:
    void OnTriggerEnter(engine::Collider&) override {
        if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
    }
};

// A post that stays where it is stops a scissor aimed at it: the scissor has arrived, and
// does not go on through it to the rope behind.
TEST_F(ScissorTest, AScissorStopsAtWhatItAimedAtWhileThatIsStillThere) {
    engine::SceneObject* post = world.CreateObject("Post");
    post->SetActive(false);
    post->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.6f, 1.0f};
    post->GetTransform().SetPosition({0, 0, 1});
    post->SetActive(true);
    Rope* behind = MakeRope(InGameColors::Red, {0, 0, 3});
    Scissor* scissor = MakeScissor(InGameColors::Red, {0, 0, -3});
    Settle();
    scissor->Tap();
    Seconds(1.5f);
    EXPECT_NEAR(scissor->GetTransform().Position().z, 0.5f + Scissor::kAimPastHit, 1e-3f);
    EXPECT_FALSE(behind->IsCompleted());
}

// However many targets vanish before it, one tap's slide comes to an end.
TEST_F(ScissorTest, AScissorGoingOnFromTargetToVanishingTargetStillComesToRest) {
    for (int z = 1; z <= 40; ++z) {
        engine::SceneObject* post = world.CreateObject("Post");
        post->SetActive(false);
        auto* box = post->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 0.6f, 0.3f};
        post->AddComponent<VanishingPost>();
        post->GetTransform().SetPosition({0, 0, static_cast<float>(z)});
        post->SetActive(true);
    }
    Scissor* scissor = MakeScissor(InGameColors::Red, {0, 0, -3});
    Settle();
    scissor->Tap();
    Seconds(20.0f);
    const glm::vec3 stopped = scissor->GetTransform().Position();
    EXPECT_GT(stopped.z, 3.0f) << "it went on past the first vanished posts";
    EXPECT_LT(stopped.z, 30.0f);
    Seconds(1.0f);
    EXPECT_FALSE(scissor->moveTween.IsActive());
    EXPECT_EQ(scissor->GetTransform().Position(), stopped);
}

TEST_F(ScissorTest, TheAimRayMovesTheMarkerJustPastWhatItHits) {
    MakeRope(InGameColors::Red, {0, 0, 4});
    Scissor* scissor = MakeScissor(InGameColors::Blue, {0, 0, 0});
    Settle();
    scissor->ReValidateHit();
    // The rope's collider is 0.3 deep: its near face is at z = 3.85.
    EXPECT_NEAR(scissor->visualize->Position().z, 3.85f + Scissor::kAimPastHit, 1e-3f);
    world.DestroyImmediate(world.Find("Rope(Clone)"));
    scissor->ReValidateHit();
    EXPECT_NEAR(scissor->visualize->Position().z, 4.0f, 1e-3f) << "no hit: the marker keeps its position";
}

TEST(ScissorNames, RenameFollowsTheColour) {
    struct Case {
        InGameColors color;
        const char* name;
    };
    for (Case c : {Case{InGameColors::Green, "Scissor_Green"}, Case{InGameColors::Null, "Scissor_Null"},
                   Case{InGameColors::Red, "Scissor_Red"}}) {
        engine::World world;
        engine::SceneObject* object = world.CreateObject("Scissor");
        engine::SceneObject* marker = world.CreateObject("Marker", &object->GetTransform());
        object->SetActive(false);
        auto* scissor = object->AddComponent<Scissor>();
        scissor->visualize = &marker->GetTransform();
        scissor->color = c.color;
        scissor->Rename();
        EXPECT_EQ(object->Name(), c.name);
        EXPECT_EQ(marker->Name(), std::string(c.name) + "_Hit");
    }
}

}  // namespace
