// The tween starters: what each one writes, and how it gets there.
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {
namespace {

// Starts tweens on a transform, a colour or a plain float, steps the world by hand and compares
// what was written with values worked out on paper. The fixture holds a world, the tween system
// added to it and one object; Frames is the clock, so nothing moves until a test steps it. Linear
// easing is set where a midway value is checked against a simple fraction. Rotations go through
// ExpectSameRotation and AngleBetween, and the parameterised fixtures run one body over several
// rotate modes or timelines.
constexpr glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Rotations compared by what they do to the axes (q and -q are the same turn).
void ExpectSameRotation(glm::quat actual, glm::quat expected, float tolerance = 1e-5f) {
    // Three axes pin down a rotation completely, so two quaternions that agree here are the same
    // turn even when all their signs differ.
    for (glm::vec3 axis : {kX, kY, kZ}) {
        const glm::vec3 a = actual * axis;
        const glm::vec3 e = expected * axis;
        EXPECT_NEAR(a.x, e.x, tolerance);
        EXPECT_NEAR(a.y, e.y, tolerance);
        EXPECT_NEAR(a.z, e.z, tolerance);
    }
}

// The angle of the turn from a to b, in degrees.
float AngleBetween(glm::quat a, glm::quat b) {
    // The absolute value picks the shorter of the two ways round, so the result lies in 0 to 180
    // degrees. Rounding can push the dot product of unit quaternions just above 1, where acos
    // gives NaN, hence the cap.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// A component owning a float that a tween writes in place.
class Holder : public Component {
public:
    // The in-place timeline test starts its setter-driven floats at the same -1, so frames spent
    // in a delay, when nothing is written, still compare equal.
    float value = -1.0f;
};

class TweensTest : public ::testing::Test {
protected:
    // A quarter second is exact in binary, so four default frames add up to exactly 1 second and
    // two land exactly on the half of a one-second tween.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

    // The world has to be declared first: the members below are initialised from it, in
    // declaration order.
    World world;
    TweenSystem& tweens = world.AddSystem<TweenSystem>();
    SceneObject* object = world.CreateObject("Piece");
    Transform& transform = object->GetTransform();
};

TEST_F(TweensTest, AxisMovesWriteOnlyTheirAxisAndRunTogether) {
    transform.SetPosition({1.0f, 1.0f, 1.0f});
    // Halfway, x is 1 + (4 - 1) / 2 = 2.5 and y is 1 + (-2 - 1) / 2 = -0.5.
    Tweens::MoveX(transform, 4.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveY(transform, -2.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(transform.Position().x, 2.5f);
    EXPECT_FLOAT_EQ(transform.Position().y, -0.5f);
    // Written in the middle of both tweens. If either wrote the whole position from a remembered
    // start, z would fall back to 1 by the end.
    transform.SetPosition({transform.Position().x, transform.Position().y, 9.0f});  // z belongs to someone else
    Frames(2);
    EXPECT_EQ(transform.Position(), glm::vec3(4.0f, -2.0f, 9.0f));
}

TEST_F(TweensTest, LocalMovesAreRelativeToTheParentAndMovesAreInTheWorld) {
    SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent->GetTransform().SetRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
    transform.SetParent(&parent->GetTransform(), false);
    // The parent is turned 90 degrees about y, so the local offset of 2 along z points along world
    // x: 10 + 2 = 12.
    Tweens::LocalMove(transform, {0.0f, 0.0f, 2.0f}, 1.0f);
    Frames(4);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_NEAR(transform.Position().x, 12.0f, 1e-5f);  // the parent's forward is +x

    Tweens::Move(transform, {0.0f, 5.0f, 0.0f}, 1.0f);
    // The delay equals the length of the world move, so the two don't write the position at the
    // same time. Four frames finish the move, and two more cover the half second of this one.
    Tweens::LocalMoveY(transform, 1.0f, 0.5f).SetDelay(1.0f);
    Frames(4);
    EXPECT_NEAR(glm::length(transform.Position() - glm::vec3(0.0f, 5.0f, 0.0f)), 0.0f, 1e-5f);
    Frames(2);
    EXPECT_FLOAT_EQ(transform.LocalPosition().y, 1.0f);
}

struct RotateCase {
    RotateMode mode;
    float yawAtHalf;  // degrees, from yaw 0 towards the target yaw 270
};

class RotateToTest : public TweensTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToTest, GoesTheShortWayOrThroughTheAngles) {
    // Yaw 270 is the same turn as -90. The short way is therefore at -45 halfway, while going
    // through the angles is at 270 / 2 = 135; both end in the same rotation, so only the midway
    // check tells the modes apart.
    Tweens::Rotate(transform, {0.0f, 270.0f, 0.0f}, 1.0f, GetParam().mode).SetEase(Ease::Linear);
    Frames(2);
    ExpectSameRotation(transform.Rotation(), QuatFromEuler({0.0f, GetParam().yawAtHalf, 0.0f}));
    Frames(2);
    ExpectSameRotation(transform.Rotation(), QuatFromEuler({0.0f, 270.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(Modes, RotateToTest,
                         ::testing::Values(RotateCase{RotateMode::Fast, -45.0f},
                                           RotateCase{RotateMode::FastBeyond360, 135.0f}));

// Start and end are the same rotation here, so a tween that merely blended between the two would
// stand still. The checks at each quarter prove that the turn really happens.
TEST_F(TweensTest, AWorldAxisSpinOf360TurnsAFullCircleAndEndsWhereItBegan) {
    const glm::quat start = QuatFromEuler({30.0f, 20.0f, 10.0f});
    transform.SetRotation(start);
    int completions = 0;
    Tweens::Rotate(transform, {0.0f, 360.0f, 0.0f}, 1.0f, RotateMode::WorldAxisAdd)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    Frames(1);
    // The turn multiplies from the left, which applies it about the world's y axis after the
    // tilted start rotation.
    ExpectSameRotation(transform.Rotation(), glm::angleAxis(glm::radians(90.0f), kY) * start);
    Frames(1);
    ExpectSameRotation(transform.Rotation(), glm::angleAxis(glm::radians(180.0f), kY) * start);
    EXPECT_NEAR(AngleBetween(transform.Rotation(), start), 180.0f, 1e-2f);
    Frames(1);
    ExpectSameRotation(transform.Rotation(), glm::angleAxis(glm::radians(270.0f), kY) * start);
    Frames(1);
    ExpectSameRotation(transform.Rotation(), start);
    EXPECT_EQ(completions, 1);
}

struct AddCase {
    RotateMode mode;
    // Chooses the side on which the added turn is multiplied in the expected result: on the right
    // for the object's own axes, on the left for the world's.
    bool aboutOwnAxes;
};

class RotateAddTest : public TweensTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(RotateAddTest, AddsAQuarterTurnAboutTheChosenAxes) {
    // The start must not share an axis with the added roll. From an unturned start both modes
    // would give the same result and the test could not tell them apart.
    const glm::quat start = QuatFromEuler({0.0f, 90.0f, 0.0f});  // facing +x
    transform.SetRotation(start);
    const glm::quat quarter = QuatFromEuler({0.0f, 0.0f, 90.0f});
    const glm::quat eighth = QuatFromEuler({0.0f, 0.0f, 45.0f});
    Tweens::Rotate(transform, {0.0f, 0.0f, 90.0f}, 1.0f, GetParam().mode).SetEase(Ease::Linear);
    Frames(2);
    // Linear easing at half time has added half of the 90 degrees, hence the eighth turn.
    ExpectSameRotation(transform.Rotation(), GetParam().aboutOwnAxes ? start * eighth : eighth * start);
    Frames(2);
    ExpectSameRotation(transform.Rotation(), GetParam().aboutOwnAxes ? start * quarter : quarter * start);
    if (GetParam().aboutOwnAxes) {
        // A roll about its own forward: it still faces +x, and its right side now points up.
        EXPECT_NEAR(glm::length(transform.Forward() - kX), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(transform.Right() - kY), 0.0f, 1e-5f);
    } else {
        // About world forward (+z): its forward, +x, turns up.
        EXPECT_NEAR(glm::length(transform.Forward() - kY), 0.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RotateAddTest,
                         ::testing::Values(AddCase{RotateMode::LocalAxisAdd, true},
                                           AddCase{RotateMode::WorldAxisAdd, false}));

TEST_F(TweensTest, LocalRotateReachesTheQuaternionUnderATurnedParent) {
    SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetRotation(QuatFromEuler({0.0f, 45.0f, 0.0f}));
    transform.SetParent(&parent->GetTransform(), false);
    const glm::quat target = QuatFromEuler({0.0f, 0.0f, 30.0f});
    Tweens::LocalRotate(transform, target, 1.0f);
    Frames(4);
    // Checked in local space first, then in the world, where the parent's 45 degrees are
    // multiplied in on the left.
    ExpectSameRotation(transform.LocalRotation(), target, 1e-6f);
    ExpectSameRotation(transform.Rotation(), QuatFromEuler({0.0f, 45.0f, 0.0f}) * target);
}

TEST_F(TweensTest, ScaleUniformlyAndPerAxis) {
    Tweens::Scale(transform, 2.0f, 1.0f);
    Frames(4);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    Tweens::ScaleY(transform, 3.0f, 1.0f);
    // Shorter than the y tween and running beside it, so it has finished while y is still growing.
    // x has no tween of its own and must keep the 2 from the uniform scale.
    Tweens::ScaleZ(transform, 0.0f, 0.5f);
    Frames(4);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f, 3.0f, 0.0f));
}

TEST_F(TweensTest, AShakeOfTheRotationSwingsAndEndsAtTheStartRotation) {
    const glm::quat start = QuatFromEuler({10.0f, 20.0f, 30.0f});
    transform.SetLocalRotation(start);
    int completions = 0;
    Tween shake = Tweens::ShakeRotation(transform, 0.5f, 45.0f, 10, 90.0f, true).OnComplete([&] { ++completions; });
    float widest = 0.0f;
    // Half a second is 30 frames of a sixtieth. The loop stops one short, so the tween can be seen
    // still active before the last step ends it.
    for (int frame = 0; frame < 29; ++frame) {
        world.Step(1.0f / 60.0f);
        widest = std::max(widest, AngleBetween(transform.LocalRotation(), start));
    }
    EXPECT_GT(widest, 10.0f);
    // With up to 45 degrees on each of three axes, the combined turn is at most about 45 * sqrt(3)
    // = 77.9 degrees; one more degree is left as slack.
    EXPECT_LT(widest, 45.0f * std::sqrt(3.0f) + 1.0f);
    EXPECT_TRUE(shake.IsActive());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(completions, 1);
    const glm::quat end = transform.LocalRotation();
    // Compared component by component rather than by effect on the axes, so ending on the negated
    // quaternion would fail even though it is the same turn.
    EXPECT_NEAR(end.x, start.x, 1e-6f);
    EXPECT_NEAR(end.y, start.y, 1e-6f);
    EXPECT_NEAR(end.z, start.z, 1e-6f);
    EXPECT_NEAR(end.w, start.w, 1e-6f);
}

TEST_F(TweensTest, AShakeWithStrengthOnOneAxisTurnsOnlyAboutThatAxis) {
    transform.SetLocalRotation(QuatFromEuler({0.0f, 30.0f, 0.0f}));
    const glm::vec3 forward = transform.Forward();
    // Strength on z alone is a roll about the object's own forward, so the forward direction has
    // to hold still in each frame while the rotation itself swings.
    Tweens::ShakeRotation(transform, 0.5f, glm::vec3(0.0f, 0.0f, 45.0f));
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step(1.0f / 60.0f);
        EXPECT_NEAR(glm::length(transform.Forward() - forward), 0.0f, 1e-5f) << frame;
        widest = std::max(widest, AngleBetween(transform.LocalRotation(), QuatFromEuler({0.0f, 30.0f, 0.0f})));
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_LE(widest, 45.0f + 1e-3f);
}

TEST_F(TweensTest, AShakeOfThePositionStaysWithinItsStrengthAndEndsExactlyAtTheStart) {
    const glm::vec3 start{1.0f, 2.0f, 3.0f};
    transform.SetLocalPosition(start);
    // The zero on y allows an exact comparison below: that axis must not drift even by a rounding
    // error.
    const glm::vec3 strength{1.0f, 0.0f, 0.5f};
    Tweens::ShakePosition(transform, 1.0f, strength, 12, 45.0f, false);
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1.0f / 60.0f);
        const glm::vec3 offset = transform.LocalPosition() - start;
        // Without this a shake that did nothing would satisfy the limits in the loop and the end
        // position too.
        moved = moved || glm::length(offset) > 0.2f;
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_LE(std::abs(offset.z), strength.z + 1e-5f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(transform.LocalPosition(), start);
}

TEST_F(TweensTest, ShakeDirectionsComeFromTheSharedRandomSequence) {
    auto path = [&](int seed) {
        // Seeding before the shake starts makes its directions repeatable. The 30 frames then
        // cover its whole half second, so one path's shake is over before the next begins.
        Random::InitState(seed);
        transform.SetLocalPosition(glm::vec3(0.0f));
        Tweens::ShakePosition(transform, 0.5f, 1.0f);
        std::vector<glm::vec3> positions;
        for (int frame = 0; frame < 30; ++frame) {
            world.Step(1.0f / 60.0f);
            positions.push_back(transform.LocalPosition());
        }
        return positions;
    };
    EXPECT_EQ(path(5), path(5));
    EXPECT_NE(path(5), path(6));
}

TEST_F(TweensTest, ColourTweensBlendEveryChannelAndEndExactly) {
    Color tint = Color::White();
    // Starting from white, the halfway values are (1 + 0) / 2 = 0.5 for red and alpha, (1 + 0.5) /
    // 2 = 0.75 for green, and an unchanged 1 for blue.
    Tweens::Tint(Color::White(), Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f, [&](Color c) { tint = c; })
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.g, 0.75f);
    EXPECT_FLOAT_EQ(tint.b, 1.0f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    Frames(2);
    EXPECT_EQ(tint, Color(0.0f, 0.5f, 1.0f, 0.0f));

    Color held(0.2f, 0.4f, 0.6f, 1.0f);
    // This form has no start argument and gets it from the getter: red begins at 0.2 and is 0.1
    // halfway.
    Tweens::To([&] { return held; }, [&](Color c) { held = c; }, Color::Black(), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(held.r, 0.1f);
    Frames(2);
    EXPECT_EQ(held, Color::Black());
}

TEST_F(TweensTest, FadesStayWithinZeroToOneWhereFloatsOvershoot) {
    float opacity = 0.0f;
    float free = 0.0f;
    float highestOpacity = 0.0f;
    float highestFree = 0.0f;
    // The same easing and length as the plain float below it, so the only difference is how each
    // treats values above 1.
    Tweens::Fade([&] { return opacity; }, [&](float v) { opacity = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { highestOpacity = std::max(highestOpacity, opacity); });
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { free = v; })
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { highestFree = std::max(highestFree, free); });
    // Half the duration is enough for the back easing to have passed its target. The float shows
    // that overshoot, while the highest opacity is exactly 1 because the fade is held there.
    Frames(4, 0.125f);
    EXPECT_GT(highestFree, 1.0f);
    EXPECT_EQ(highestOpacity, 1.0f);
    Frames(4, 0.125f);
    EXPECT_EQ(opacity, 1.0f);

    Tweens::Fade(1.0f, 0.0f, 0.5f, [&](float v) { opacity = v; });
    Frames(2);
    EXPECT_EQ(opacity, 0.0f);
}

// The same timeline three ways: written in place, through a setter, and
// through a setter with an update callback (which takes every step in full).
struct TimelineCase {
    const char* name;
    Ease ease;
    // -1 repeats without end.
    int loops;
    LoopType type;
    float delay;
};

class FloatInPlaceTest : public TweensTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(FloatInPlaceTest, FollowsTheSameTimelineAsASetterBitForBit) {
    const TimelineCase& c = GetParam();
    Holder* holder = object->AddComponent<Holder>();
    float viaSetter = -1.0f;
    float viaFullStep = -1.0f;
    int updates = 0;
    // Applies the same easing, loops and delay to the three tweens, so the way the value is
    // written is their only difference.
    auto shape = [&](Tween tween) { tween.SetEase(c.ease).SetLoops(c.loops, c.type).SetDelay(c.delay); };
    shape(Tweens::Float(2.0f, -3.0f, 0.7f, &holder->value, object));
    shape(Tweens::Float(2.0f, -3.0f, 0.7f, [&](float v) { viaSetter = v; }));
    shape(Tweens::Float(2.0f, -3.0f, 0.7f, [&](float v) { viaFullStep = v; }).OnUpdate([&] { ++updates; }));
    // 50 frames are 5 seconds. Five legs of 0.7 seconds end after 3.5, so the finite timelines are
    // also compared after they finish, and the frame length does not divide a leg evenly, so turns
    // fall inside frames.
    for (int frame = 0; frame < 50; ++frame) {
        world.Step(0.1f);
        // Asserted rather than expected, so the run stops at the first frame that differs instead
        // of repeating the failure.
        ASSERT_EQ(holder->value, viaSetter) << "frame " << frame;
        ASSERT_EQ(holder->value, viaFullStep) << "frame " << frame;
    }
    // Shows that the callback really ran, since the third tween is only a separate case if it did.
    EXPECT_GT(updates, 0);
}

INSTANTIATE_TEST_SUITE_P(Timelines, FloatInPlaceTest,
                         ::testing::Values(TimelineCase{"OutQuadYoyo", Ease::OutQuad, 5, LoopType::Yoyo, 0.0f},
                                           TimelineCase{"LinearEndlessRestart", Ease::Linear, -1, LoopType::Restart, 0.35f},
                                           TimelineCase{"InOutBackEndlessYoyo", Ease::InOutBack, -1, LoopType::Yoyo, 0.0f},
                                           TimelineCase{"OutBounceOnce", Ease::OutBounce, 1, LoopType::Restart, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, AFloatWrittenInPlaceEndsWithItsOwnerAndWritesNoMore) {
    Holder* holder = object->AddComponent<Holder>();
    float unbound = -1.0f;
    // Endless, so within this test it can only stop because its owner goes away.
    Tween owned = Tweens::Float(0.0f, 8.0f, 1.0f, &holder->value, object).SetLoops(-1, LoopType::Yoyo);
    Tween free = Tweens::Float(0.0f, 8.0f, 1.0f, &unbound, nullptr);
    Frames(2);
    // Halfway, out-quad gives 1 - 0.5 * 0.5 = 0.75, and 0.75 of 8 is 6.
    EXPECT_FLOAT_EQ(holder->value, 6.0f);  // out-quad by default
    EXPECT_EQ(unbound, holder->value);
    world.Destroy(object);  // at the end of the next frame; the holder's memory goes with it
    // Takes the time from 0.5 to 1.25 seconds: the owner is destroyed, and the tween without an
    // owner runs past its end at 1 second. The holder must not be read from here on.
    Frames(3);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(free.IsActive());
    EXPECT_EQ(unbound, 8.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweensTest, AFloatWrittenInPlaceIsAmongItsOwnersTweens) {
    Holder* holder = object->AddComponent<Holder>();
    float other = -1.0f;
    // With three yoyo legs the value goes to 8, back to 0 and to 8 again. Completing therefore
    // leaves 8; an even number of legs would leave 0.
    Tweens::Float(0.0f, 8.0f, 1.0f, &holder->value, object).SetLoops(3, LoopType::Yoyo);
    Tween unbound = Tweens::Float(0.0f, 8.0f, 1.0f, &other, nullptr);
    Frames(1);
    // The count is 1 because the tween started with a null owner belongs to no object and keeps
    // running.
    EXPECT_EQ(Tweens::KillTweensOf(object, true), 1);
    EXPECT_EQ(holder->value, 8.0f);  // the end of its last leg
    EXPECT_TRUE(unbound.IsActive());
}

}  // namespace
}  // namespace engine
