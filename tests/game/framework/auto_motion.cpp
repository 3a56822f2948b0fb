// Self-running motion: the mover's speed and acceleration, the rotater's spin,
// orbit and random re-draws, and the world curver's shader value.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtx/vector_angle.hpp>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/shader_globals.hpp"
#include "game/framework/auto_mover.hpp"
#include "game/framework/auto_rotater.hpp"
#include "game/framework/world_curver.hpp"

using namespace Halvane::Scripts::Helpers;

namespace {

// Steps small worlds by hand, with no scene file, and checks the motion components against
// arithmetic. Each test adds a component to a fresh object, sets its public fields, runs the world
// in fixed 0.02 s frames and compares the transform or field with speed times time. The fixed
// frame makes the expected numbers hold: 50 frames are one second, and per-frame fractions such as
// the orbit pull depend on the frame's length. The curver's test reads global shader state
// instead, which outlives the world.
constexpr float kFrame = 0.02f;

class AutoMotionTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        // The quotient is rounded because 0.02 has no exact float form; truncating a result just
        // under a whole number would drop a frame. Run(0.5f) gives 25 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }
    template <class T> T* Add(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
        engine::SceneObject* object = world.CreateObject(name);
        // Placed before the component is added, so the component finds the object already in
        // position when it is attached.
        object->GetTransform().SetPosition(position);
        return object->AddComponent<T>();
    }
    // The angle is unsigned, 0 to 180 degrees, so it can't tell the direction of a turn. Neither
    // vector may have zero length, as normalizing it gives no usable direction.
    float Degrees(glm::vec3 a, glm::vec3 b) const { return glm::degrees(glm::angle(glm::normalize(a), glm::normalize(b))); }

    // GoogleTest builds a new fixture for every test, so no object or elapsed time carries over.
    engine::World world;
};

// ---------------------------------------------------------------- mover

TEST_F(AutoMotionTest, AMoverGoesItsSpeedInTenthsOfAUnitPerSecond) {
    auto* mover = Add<AutoMover>("Crate");
    mover->Speed = 10.0f;
    Run(1.0f);
    const glm::vec3 at = mover->GetTransform().Position();
    EXPECT_NEAR(at.x, -1.0f, 1e-4f) << "towards -x by default";
    EXPECT_NEAR(glm::length(glm::vec2(at.y, at.z)), 0.0f, 1e-6f);
    // Speed 10 is 1 unit a second, and 1 × 0.02 s is 0.02 units in a frame.
    EXPECT_NEAR(mover->Movement().x, -0.02f, 1e-6f) << "the last frame's step";
}

TEST_F(AutoMotionTest, AnAcceleratingMoverStartsOverFromItsAuthoredSpeedWhenActivatedAgain) {
    auto* mover = Add<AutoMover>("Cart");
    mover->Speed = 0.0f;
    mover->Acceleration = 10.0f;
    Run(1.0f);
    EXPECT_NEAR(mover->Speed, 10.0f, 1e-3f);
    world.Step(kFrame);
    // Fifty frames adding 0.2 each brought the speed to 10. This step must use that speed before
    // raising it: a speed of 10.2 would move 0.0204, outside the tolerance.
    EXPECT_NEAR(mover->Movement().x, -1.0f * kFrame, 1e-4f) << "a speed of 10 is a unit a second";

    mover->Object()->SetActive(false);
    mover->Object()->SetActive(true);
    // Checked without a step in between, so the speed must be restored by the switch off and on
    // itself, not by the next update.
    EXPECT_EQ(mover->Speed, 0.0f);
}

TEST_F(AutoMotionTest, AMoverInSelfSpaceGoesAlongItsOwnAxes) {
    auto* mover = Add<AutoMover>("Boat");
    // The quarter turn separates the object's own z from the world's, so motion along world axes
    // would miss the expected point.
    mover->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    mover->MovementSpace = Space::Self;
    mover->Direction = {0.0f, 0.0f, 2.0f};  // its length scales the motion
    mover->Speed = 5.0f;
    const glm::vec3 forward = mover->GetTransform().Forward();
    Run(1.0f);
    // Speed 5 is 0.5 units a second; times the direction's length of 2, that is 1 unit after one
    // second.
    const glm::vec3 expected = forward * 2.0f * 0.5f;
    EXPECT_LT(glm::distance(mover->GetTransform().Position(), expected), 1e-3f);
}

// ---------------------------------------------------------------- rotater

TEST_F(AutoMotionTest, ARotaterWithItsDefaultsSpinsAHundredDegreesASecondAboutItsOwnX) {
    auto* rotater = Add<AutoRotater>("Coin");
    // Turned away from the world axes, so a spin about the world's x would move its own x and fail
    // the check below.
    rotater->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::vec3 right = rotater->GetTransform().Right();
    const glm::vec3 up = rotater->GetTransform().Up();
    Run(0.5f);
    EXPECT_LT(glm::distance(rotater->GetTransform().Right(), right), 1e-4f) << "its own x stays put";
    // 25 frames of 2 degrees each make 50.
    EXPECT_NEAR(Degrees(rotater->GetTransform().Up(), up), 50.0f, 0.05f);
    EXPECT_EQ(rotater->GetTransform().Position(), glm::vec3(0.0f)) << "no orbit by default";
}

TEST_F(AutoMotionTest, ARotaterAddedInPlayWithOnlyASpeedSpinsAboutYAndNeverRedraws) {
    // The world has already run a frame when the rotater arrives, unlike in the test above.
    world.Step(kFrame);
    auto* rotater = Add<AutoRotater>("Pickup");
    rotater->RotationSpeed = {0.0f, 50.0f, 0.0f};
    Run(1.0f);
    EXPECT_NEAR(Degrees(rotater->GetTransform().Forward(), {0.0f, 0.0f, 1.0f}), 50.0f, 0.05f);
    EXPECT_LT(glm::distance(rotater->GetTransform().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1e-4f);
    EXPECT_EQ(rotater->RotationSpeed, glm::vec3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(rotater->GetTransform().Position(), glm::vec3(0.0f));
}

// Each update aims 10 degrees a second ahead on the circle and goes the correction's fraction of
// the way there, so it goes round at the orbit speed when the pull is whole (a fifth of it at
// the default pull of 10 a second over a 0.02 s frame).
struct OrbitCase {
    const char* name;
    float correctionSpeed;
    float degreesPerSecond;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrbitCase; without it a failing case is printed as raw bytes.
void PrintTo(const OrbitCase& c, std::ostream* os) { *os << c.name; }

class OrbitTest : public AutoMotionTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(OrbitTest, AnOrbitingRotaterSettlesOnItsCircleInTheOrbitPlaneAndGoesRound) {
    engine::SceneObject* centre = world.CreateObject("Centre");
    auto* rotater = Add<AutoRotater>("Moon", {5.0f, 2.0f, 0.0f});
    rotater->Rotating = false;
    rotater->Orbiting = true;
    // With a random radius the check for a circle of 3 below would have no fixed value to expect.
    rotater->RandomOrbitRadius = false;
    rotater->OrbitRadius = 3.0f;
    rotater->OrbitCorrectionSpeed = GetParam().correctionSpeed;
    rotater->OrbitCenterTransform = &centre->GetTransform();
    // 150 frames are ample even for the weaker pull: each closes a fifth of the gap, so the
    // starting height of 2 shrinks by 0.8 per frame to almost nothing.
    Run(3.0f);
    const glm::vec3 settled = rotater->GetTransform().Position();
    EXPECT_NEAR(settled.y, 0.0f, 1e-3f) << "pulled into the plane y = 0";
    EXPECT_NEAR(glm::length(glm::vec2(settled.x, settled.z)), 3.0f, 1e-2f) << "on the circle of radius 3";
    Run(1.0f);
    const glm::vec3 later = rotater->GetTransform().Position();
    // With a pull of 50, 50 × 0.02 is 1, the whole way: 0.2 degrees a frame, 10 in a second. With
    // 10 the fraction is 0.2, so 2 degrees.
    EXPECT_NEAR(Degrees(later, settled), GetParam().degreesPerSecond, 0.05f);
    // Degrees gives no sign, so the cross product checks which way round it goes.
    EXPECT_GT(glm::cross(settled, later).y, 0.0f) << "about +y, the way the axis turns";
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pulls, OrbitTest,
                         ::testing::Values(OrbitCase{"WholePull", 50.0f, 10.0f}, OrbitCase{"DefaultPull", 10.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoMotionTest, ARotaterThatResetsItsRandomSpeedsDrawsAtStartAndEveryInterval) {
    // A fixed seed repeats the same draws on every run, so the inequality checks below can't fail
    // by chance.
    world.RandomState().Seed(11);
    auto* rotater = Add<AutoRotater>("Wheel");
    rotater->ResetRandom = true;  // RandomRotation stays off: the re-draw spins anyway
    std::vector<float> speeds;
    // The samples fall at 0.1, 4.9, 5.3 and 9.8 s, clear of the redraw at 5 s.
    for (float t : {0.1f, 4.8f, 0.4f, 4.5f}) {  // just after start, before 5 s, after 5 s, before 10 s
        Run(t);
        speeds.push_back(rotater->RotationSpeed.x);
    }
    for (float speed : speeds) {
        EXPECT_GE(speed, 50.0f);
        EXPECT_LE(speed, 100.0f);
    }
    // 100 is the default speed about x, so any other value shows that a draw replaced it.
    EXPECT_NE(speeds[0], 100.0f) << "drawn at start";
    EXPECT_EQ(speeds[1], speeds[0]) << "kept until the interval is over";
    EXPECT_NE(speeds[2], speeds[1]) << "drawn again at 5 s";
    EXPECT_EQ(speeds[3], speeds[2]);
}

TEST_F(AutoMotionTest, AnOrbitWithoutACentreOnlySpinsAndSaysSoOnce) {
    // Capturing starts before the rotater exists, so a warning given while it is added or started
    // is counted too.
    engine::LogCapture log;
    auto* rotater = Add<AutoRotater>("Lost", {1.0f, 2.0f, 3.0f});
    rotater->Orbiting = true;
    Run(0.5f);
    EXPECT_EQ(rotater->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(Degrees(rotater->GetTransform().Up(), {0.0f, 1.0f, 0.0f}), 50.0f, 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "AutoRotater orbits without an OrbitCenterTransform"), 1);
}

// ---------------------------------------------------------------- curver

TEST_F(AutoMotionTest, TheWorldCurverSetsTheBendingStrengthEveryFrame) {
    // The globals are shared by the whole process, so they are cleared here and again at the end
    // to keep values from leaking between tests.
    engine::ShaderGlobals::Clear();
    auto* curver = Add<WorldCurver>("Curver");
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(engine::ShaderGlobals::GetFloat("_CurveStrength", -1.0f), 0.01f);
    // Overwriting the value from outside shows that the curver writes on each step, not just once
    // at its start.
    engine::ShaderGlobals::SetFloat("_CurveStrength", 0.0f);
    curver->CurveStrength = -0.05f;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(engine::ShaderGlobals::GetFloat("_CurveStrength", -1.0f), -0.05f);
    engine::ShaderGlobals::Clear();
}

}  // namespace
