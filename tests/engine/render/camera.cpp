// The camera: projection conventions, screen <-> world round trips, picking
// rays, and which camera is the main one.
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/platform/screen.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

// Places cameras in a small world and checks how they map world points to the screen and back,
// cast rays, get chosen as the main one and blend a background, against numbers worked out by
// hand. MakeCamera puts each camera on an object of its own, posed by a position and Euler angles
// in degrees; the fixture sets a portrait screen that some tests resize. In a screen point x and y
// are pixels from the bottom left, while z is the distance in front of the camera in world units.
class CameraTest : public ::testing::Test {
protected:
    // The component stays with its object in world, so callers do not delete it. Calling this in a
    // loop adds cameras beside the earlier ones.
    Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, const char* name = "Camera") {
        SceneObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(QuatFromEuler(euler));
        return object->AddComponent<Camera>();
    }

    // Distance from a point to the ray's half line.
    static float DistanceToRay(const Ray& ray, glm::vec3 point) {
        // The projection is a distance only for a unit direction. It is not clamped at zero, so a
        // point behind the origin can give 0 too; the ray test checks separately that its points
        // lie ahead.
        const float along = glm::dot(point - ray.origin, ray.direction);
        return glm::length(ray.GetPoint(along) - point);
    }

    testing_support::ScopedScreen screen{540, 960};
    World world;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, WorldAxesLandOnTheExpectedScreenSides) {
    // Left-handed, Y up: +x is right on screen, +y is up, +z is in front.
    Screen::SetSize(100, 100);
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // With a vertical view of 90 degrees the half height at depth 10 is 10 x tan(45) = 10, and on
    // a square screen so is the half width. A point 10 to the right thus lands on the right edge,
    // 100, and one 10 below on the bottom edge, 0.
    camera->SetFieldOfView(90.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {50, 50, 10}, 1e-3f);
    ExpectNear(camera->WorldToScreenPoint({10, 0, 10}), {100, 50, 10}, 1e-3f);
    ExpectNear(camera->WorldToScreenPoint({0, -10, 10}), {50, 0, 10}, 1e-3f);

    // Yawed a quarter turn it looks along +x, and its right is -z.
    camera->GetTransform().SetRotation(QuatFromEuler({0, 90, 0}));
    ExpectNear(camera->WorldToScreenPoint({10, 0, 0}), {50, 50, 10}, 1e-3f);
    ExpectNear(camera->WorldToScreenPoint({10, 0, -10}), {100, 50, 10}, 1e-3f);
}

TEST_F(CameraTest, ClipPlanesMapOntoTheGlDepthRange) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
        camera->SetOrthographic(orthographic);
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(50.0f);
        const glm::mat4 projection = camera->ProjectionMatrix();
        const glm::vec4 near_clip = projection * glm::vec4(0, 0, 0.5f, 1);
        const glm::vec4 far_clip = projection * glm::vec4(0, 0, 50.0f, 1);
        // Under perspective w is not 1, so the range of -1 to 1 holds only after the division by
        // w.
        EXPECT_NEAR(near_clip.z / near_clip.w, -1.0f, 1e-4f);
        EXPECT_NEAR(far_clip.z / far_clip.w, 1.0f, 1e-4f);
        EXPECT_GT(near_clip.w, 0.0f);  // in front stays in front: no flip of w
    }
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
    struct Pose {
        glm::vec3 position;
        glm::vec3 euler;
        bool orthographic;
    };
    const Pose poses[] = {
        {{0, 0, -10}, {0, 0, 0}, false},
        {{3, 12, -4}, {60, 20, 0}, false},
        {{-2, 5, 7}, {10, 200, 15}, false},
        {{0, 20, 0}, {90, 0, 0}, true},
        {{1, 2, 3}, {30, -45, 10}, true},
    };
    const glm::vec3 screens[] = {{270, 480, 10}, {0, 0, 1}, {540, 960, 25}, {100, 800, 3.5f}};
    for (const Pose& pose : poses) {
        Camera* camera = MakeCamera(pose.position, pose.euler);
        camera->SetOrthographic(pose.orthographic);
        for (glm::vec3 screen : screens) {
            SCOPED_TRACE(::testing::Message() << "pose euler " << pose.euler.y << " screen " << screen.x << ","
                                            << screen.y << " ortho " << pose.orthographic);
            const glm::vec3 world_point = camera->ScreenToWorldPoint(screen);
            // The round trip alone would pass if both directions shared a mistake, so the depth is
            // also measured against the transform's own forward axis. The tolerance is looser here
            // because x and y are pixels.
            ExpectNear(camera->WorldToScreenPoint(world_point), screen, 2e-3f);
            // The point really is that far in front along the view direction.
            EXPECT_NEAR(glm::dot(world_point - pose.position, camera->GetTransform().Forward()), screen.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheProjectedPointHitsIt) {
    const glm::vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 8}, {1, -2, -1}};
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera({1, 8, -12}, {30, 5, 0});
        camera->SetOrthographic(orthographic);
        for (glm::vec3 point : points) {
            SCOPED_TRACE(::testing::Message() << "point " << point.x << "," << point.y << "," << point.z
                                            << " ortho " << orthographic);
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            // A ray starts on the near plane, so a point nearer than that would lie behind its
            // origin and fail the checks below.
            ASSERT_GT(screen.z, camera->NearClipPlane());
            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(DistanceToRay(ray, point), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(point - ray.origin, ray.direction), 0.0f);  // ahead of the origin, not behind it
            // The ray starts on the near plane.
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
        }
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelToTheViewDirection) {
    Camera* camera = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);
    // Pixel 0, 0 is a corner and 270, 480 the middle. Looking down, x and z span the picture, so
    // the two origins lie 4 units apart one way and 4 x 540 / 960 = 2.25 the other, about 4.59 in
    // a straight line.
    const Ray corner = camera->ScreenPointToRay({0, 0});
    const Ray centre = camera->ScreenPointToRay({270, 480});
    ExpectNear(corner.direction, {0, -1, 0}, 1e-5f);
    ExpectNear(centre.direction, {0, -1, 0}, 1e-5f);
    // Half height 4 units; the portrait screen is 540/960 as wide.
    EXPECT_NEAR(glm::length(glm::vec2(corner.origin.x, corner.origin.z) - glm::vec2(centre.origin.x, centre.origin.z)),
                glm::length(glm::vec2(4.0f * 540.0f / 960.0f, 4.0f)), 1e-4f);
}

TEST_F(CameraTest, APointBehindTheCameraHasNegativeDepth) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The sign tells a caller whether a point is in front at all. It is the distance along the
    // view, not the -1 to 1 depth of the projection, and means the same in both modes.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, -5}).z, -5.0f, 1e-5f);
    EXPECT_NEAR(camera->WorldToScreenPoint({3, 1, -0.5f}).z, -0.5f, 1e-5f);
    camera->SetOrthographic(true);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, -5}).z, -5.0f, 1e-5f);
}

TEST_F(CameraTest, DepthIsInWorldUnitsEvenWhenTheCameraIsScaled) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The camera's scale must not reach the view: if it did, the point 6 ahead would come out at
    // depth 6 / 3 = 2.
    camera->GetTransform().SetLocalScale({3, 3, 3});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 6}), {270, 480, 6}, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessOverridden) {
    Screen::SetSize(300, 600);
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->SetFieldOfView(90.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // Half width at depth 10 is 10 * tan(45) * 0.5 = 5: x = 5 is the right edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({5, 0, 10}).x, 300.0f, 1e-3f);

    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    // The override makes the half width at depth 10 equal to 10, so x = 5 lies halfway from the
    // middle to the edge: 150 + 150 x 0.5 = 225.
    EXPECT_NEAR(camera->WorldToScreenPoint({5, 0, 10}).x, 225.0f, 1e-3f);

    camera->ResetAspect();
    // The size changes after the reset, so the aspect has to follow the screen from then on: 600 /
    // 300 = 2, and the half width at depth 10 is 20.
    Screen::SetSize(600, 300);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({20, 0, 10}).x, 600.0f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* plain = MakeCamera({0, 0, 0}, {0, 0, 0}, "Plain");
    EXPECT_EQ(Camera::Main(), plain);  // no tagged camera: the first enabled one

    // Two cameras carry the tag but neither counts: one is disabled itself, the other sits on an
    // inactive object. The tag alone must not win, so the plain camera stays the main one.
    Camera* tagged_off = MakeCamera({0, 0, 0}, {0, 0, 0}, "TaggedDisabled");
    tagged_off->Object()->SetTag("MainCamera");
    tagged_off->SetEnabled(false);
    Camera* tagged_inactive = MakeCamera({0, 0, 0}, {0, 0, 0}, "TaggedInactive");
    tagged_inactive->Object()->SetTag("MainCamera");
    tagged_inactive->Object()->SetActive(false);
    EXPECT_EQ(Camera::Main(), plain);

    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Tagged");
    tagged->Object()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    EXPECT_EQ(Camera::Main(world), tagged);

    // The answer follows the current state: turning off the tagged camera brings back the plain
    // one, and with that off too there is none left.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), plain);
    plain->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, TheBackgroundRunsFromItsColourAtTheBottomToTheTopColour) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    EXPECT_FALSE(camera->BackgroundTopColor().has_value());
    for (float height : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(camera->BackgroundAt(height), camera->BackgroundColor()) << "flat";

    camera->SetBackgroundTopColor(Color{0.3f, 0.4f, 0.7f, 0.5f});
    struct Case {
        float height;
        Color expected;
    };
    // A straight blend by height in all four channels: at 0.25 red is 0.1 + 0.25 x 0.2 = 0.15 and
    // alpha is 1 - 0.25 x 0.5 = 0.875. Heights below 0 or above 1 take the nearer end colour.
    const Case cases[] = {{0.0f, {0.1f, 0.2f, 0.3f, 1}}, {0.25f, {0.15f, 0.25f, 0.4f, 0.875f}},
                          {0.5f, {0.2f, 0.3f, 0.5f, 0.75f}}, {1.0f, {0.3f, 0.4f, 0.7f, 0.5f}},
                          {-1.0f, {0.1f, 0.2f, 0.3f, 1}}, {2.0f, {0.3f, 0.4f, 0.7f, 0.5f}}};
    for (const Case& c : cases) {
        const Color at = camera->BackgroundAt(c.height);
        EXPECT_NEAR(at.r, c.expected.r, 1e-5f) << c.height;
        EXPECT_NEAR(at.g, c.expected.g, 1e-5f) << c.height;
        EXPECT_NEAR(at.b, c.expected.b, 1e-5f) << c.height;
        EXPECT_NEAR(at.a, c.expected.a, 1e-5f) << c.height;
    }
}

}  // namespace
