#include "engine/math/euler.hpp"

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string Text(glm::vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_LT(glm::length(actual - expected), tolerance) << Text(actual) << " vs " << Text(expected);
}

// Two quaternions are the same rotation when they move every axis the same way
// (q and -q included).
float RotationDistance(glm::quat a, glm::quat b) {
    return std::max({glm::length(Right(a) - Right(b)), glm::length(Up(a) - Up(b)),
                     glm::length(Forward(a) - Forward(b))});
}

TEST(EulerTest, AnglesTurnTheLeftHandedWay) {
    // Yaw turns forward towards right, pitch tips forward down, roll turns right up.
    ExpectVecNear(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVecNear(QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVecNear(QuatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(EulerTest, RollThenPitchThenYaw) {
    // Pitching down then yawing leaves forward pointing down, with right swung to -z;
    // the other order would point forward along +x.
    const glm::quat pitch_yaw = QuatFromEuler({90, 90, 0});
    ExpectVecNear(Forward(pitch_yaw), {0, -1, 0});
    ExpectVecNear(Right(pitch_yaw), {0, 0, -1});
    // Rolling right up to +y, then pitching, carries it to +z; pitching first would leave it at +y.
    ExpectVecNear(Right(QuatFromEuler({90, 0, 90})), {0, 0, 1});
    // The same as the product of axis rotations, each in radians.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-75, 200, 5), glm::vec3(123, -45, 300)}) {
        const glm::quat expected = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0)) *
                                   glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
        EXPECT_LT(RotationDistance(QuatFromEuler(e), expected), 1e-5f) << Text(e);
    }
}

TEST(EulerTest, DirectionsOfAYawedRotation) {
    const glm::quat yaw = QuatFromEuler({0, 90, 0});
    ExpectVecNear(Forward(yaw), {1, 0, 0});
    ExpectVecNear(Right(yaw), {0, 0, -1});
    ExpectVecNear(Up(yaw), {0, 1, 0});
    const glm::quat identity = glm::identity<glm::quat>();
    ExpectVecNear(Forward(identity), {0, 0, 1});
    ExpectVecNear(Right(identity), {1, 0, 0});
    ExpectVecNear(Up(identity), {0, 1, 0});
}

TEST(EulerTest, RoundTripsOverAGridOfAngles) {
    for (int x = -180; x <= 180; x += 15) {
        for (int y = -180; y <= 360; y += 30) {
            for (int z = -180; z <= 180; z += 20) {
                const glm::vec3 angles(x, y, z);
                const glm::quat q = QuatFromEuler(angles);
                const glm::vec3 back = EulerFromQuat(q);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(back[i], 0.0f) << Text(angles);
                    ASSERT_LT(back[i], 360.0f) << Text(angles);
                }
                ASSERT_LT(RotationDistance(QuatFromEuler(back), q), 1e-5f) << Text(angles) << " -> " << Text(back);
                // Away from the poles the angles themselves come back (modulo 360).
                if (std::abs(x) < 90) {
                    for (int i = 0; i < 3; ++i) {
                        ASSERT_NEAR(DeltaAngle(back[i], angles[i]), 0.0f, 1e-3f) << Text(angles) << " -> " << Text(back);
                    }
                }
            }
        }
    }
}

TEST(EulerTest, PitchBeyondTheVerticalComesBackAsAnEquivalentTriple) {
    // Pitching 120 is pitching 60 while facing backwards and upside down.
    const glm::vec3 back = EulerFromQuat(QuatFromEuler({120, 0, 0}));
    ExpectVecNear(back, {60, 180, 180}, 1e-3f);
}

TEST(EulerTest, GimbalPolesPutTheWholeTurnInYaw) {
    struct Case {
        glm::vec3 angles;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},   // looking straight down, roll undoes yaw
        {{-90, 30, 20}, {270, 50, 0}}, // looking straight up, roll adds to yaw
        {{270, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 back = EulerFromQuat(QuatFromEuler(c.angles));
        ExpectVecNear(back, c.expected, 1e-3f);
    }
}

TEST(EulerTest, NearThePolesTheRotationStillComesBack) {
    for (float x : {89.0f, 89.9f, 89.99f, 89.999f, 89.9999f, 90.0001f, -89.99f, -89.9999f, 269.999f}) {
        for (glm::vec3 yz : {glm::vec3(0, 30, 20), glm::vec3(0, -170, 95), glm::vec3(0, 5, -60)}) {
            const glm::quat q = QuatFromEuler({x, yz.y, yz.z});
            const glm::vec3 back = EulerFromQuat(q);
            EXPECT_LT(RotationDistance(QuatFromEuler(back), q), 1e-5f)
                << x << ", " << yz.y << ", " << yz.z << " -> " << Text(back);
        }
    }
}

TEST(EulerTest, ScaledOrNegatedQuaternionsGiveTheSameAngles) {
    const glm::quat q = QuatFromEuler({25, 140, 300});
    const glm::vec3 angles = EulerFromQuat(q);
    ExpectVecNear(angles, {25, 140, 300}, 1e-3f);
    ExpectVecNear(EulerFromQuat(-q), angles, 1e-3f);
    ExpectVecNear(EulerFromQuat(q * 3.0f), angles, 1e-3f);
}

TEST(EulerTest, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {
        {0, 10, 10},   {10, 0, -10},    {350, 10, 20},    {10, 350, -20},    {0, 180, 180},
        {0, -180, 180}, {180, 0, 180},  {0, 190, -170},   {0, 540, 180},     {720, 45, 45},
        {-1000, 1000, -160}, {90, 90, 0}, {359.5f, 0.5f, 1}, {45, -315, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(EulerTest, LookRotationFacesTheGivenDirection) {
    for (glm::vec3 direction : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(1, 2, 3), glm::vec3(-4, -1, 0.5f),
                                glm::vec3(0.001f, 1, 0), glm::vec3(0, -3, 0.2f)}) {
        const glm::quat q = LookRotation(direction);
        ExpectVecNear(Forward(q), glm::normalize(direction));
        // Up stays on the upper side and level sideways: right has no height.
        EXPECT_GE(Up(q).y, 0.0f) << Text(direction);
        EXPECT_NEAR(Right(q).y, 0.0f, 1e-5f) << Text(direction);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    EXPECT_LT(RotationDistance(LookRotation({5, 0, 0}), QuatFromEuler({0, 90, 0})), 1e-5f);
    EXPECT_LT(RotationDistance(LookRotation({0, 0, 1}, {1, 0, 0}), QuatFromEuler({0, 0, -90})), 1e-5f);
    EXPECT_LT(RotationDistance(LookRotation({0, 0, 0}), glm::identity<glm::quat>()), 1e-6f);
}

TEST(EulerTest, LookRotationAlongUpPitchesStraight) {
    // Looking straight down or up is a pure pitch, as an Euler pitch of +-90 gives.
    EXPECT_LT(RotationDistance(LookRotation({0, -2, 0}), QuatFromEuler({90, 0, 0})), 1e-5f);
    EXPECT_LT(RotationDistance(LookRotation({0, 1, 0}), QuatFromEuler({-90, 0, 0})), 1e-5f);
    // An up along the x axis with forward along it too still gives a proper rotation facing forward.
    ExpectVecNear(Forward(LookRotation({1, 0, 0}, {1, 0, 0})), {1, 0, 0});
}

}  // namespace
}  // namespace engine
