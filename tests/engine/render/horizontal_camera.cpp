// The horizontal camera: on screens of every shape the camera shows the same width of the
// world (the wanted angle across a perspective view, the wanted half-width across an
// orthographic one), following the screen when it changes shape, and scene files that
// give it no camera or an angle or size it cannot show are refused with the field named.
#include "engine/render/horizontal_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_components.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HorizontalCameraTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderComponents(); }

    // A camera at the origin looking along +z, with a horizontal camera beside it.
    HorizontalCamera* Make(bool orthographic = false) {
        SceneObject* object = world.CreateObject("Main Camera");
        camera = object->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return object->AddComponent<HorizontalCamera>();
    }

    // The error of a scene with one object holding these components.
    std::string ErrorOf(const std::string& components) {
        const nlohmann::json document =
            nlohmann::json::parse(R"({"objects": [{"name": "Eye", "components": [)" + components + "]}]}");
        return LoadDocumentAsTemplates(world, document, "scene.json").error;
    }

    testing_support::ScopedScreen screen{1080, 1920};
    testing_support::ScopedAssetsRoot assets{testing_support::MakeTempDir()};
    World world;
    Camera* camera = nullptr;
};

struct ShapeCase {
    const char* what;
    int width, height;
    float verticalDegrees;  // for the default 60 degrees across
    float halfHeight;       // for the default half-width of 5
};

class HorizontalCameraShapes : public HorizontalCameraTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(HorizontalCameraShapes, TheVerticalViewFollowsTheScreenShape) {
    const ShapeCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    HorizontalCamera* horizontal = Make();
    EXPECT_NEAR(camera->FieldOfView(), c.verticalDegrees, 0.01f);
    EXPECT_NEAR(camera->OrthographicSize(), c.halfHeight, 0.001f);
    EXPECT_FLOAT_EQ(horizontal->LastAspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
}

// Whatever the shape, a point 30 degrees to the side (half of the 60 across) lands on the
// screen's right edge, and, orthographic, a point 5 units to the side.
TEST_P(HorizontalCameraShapes, TheWantedWidthSpansTheScreen) {
    const ShapeCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Make();
    const float side = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint({side, 0, 10}).x, static_cast<float>(c.width), 0.5f);
    EXPECT_NEAR(camera->WorldToScreenPoint({-side, 0, 10}).x, 0.0f, 0.5f);
    camera->SetOrthographic(true);
    EXPECT_NEAR(camera->WorldToScreenPoint({5, 0, 10}).x, static_cast<float>(c.width), 0.5f);
    EXPECT_NEAR(camera->WorldToScreenPoint({-5, 0, 10}).x, 0.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HorizontalCameraShapes,
                         ::testing::Values(ShapeCase{"Landscape16by9", 1920, 1080, 35.98f, 2.8125f},
                                           ShapeCase{"Portrait9by16", 1080, 1920, 91.49f, 8.8889f},
                                           ShapeCase{"Square", 960, 960, 60.0f, 5.0f},
                                           ShapeCase{"Landscape1280by720", 1280, 720, 35.98f, 2.8125f}),
                         testing_support::NamedByWhat());

// The board's camera: 51.3 degrees across, never less than 55 up and down; half-width 4.8
// and half-height at least 5 when orthographic.
struct LeastCase {
    const char* what;
    int width, height;
    float verticalDegrees;
    float halfHeight;
};

class HorizontalCameraLeast : public HorizontalCameraTest, public ::testing::WithParamInterface<LeastCase> {};

TEST_P(HorizontalCameraLeast, TheWidthRulesUntilItWouldShowLessThanTheLeastHeight) {
    const LeastCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("least.json", R"({"objects": [
        {"name": "Eye", "components": [{"type": "Camera"},
            {"type": "HorizontalCamera", "m_fieldOfView": 51.3, "m_minimumFieldOfView": 55,
             "m_orthographicSize": 4.8, "m_minimumOrthographicSize": 5}]}]})")));
    Camera* eye = world.Find("Eye")->GetComponent<Camera>();
    EXPECT_NEAR(eye->FieldOfView(), c.verticalDegrees, 0.01f);
    EXPECT_NEAR(eye->OrthographicSize(), c.halfHeight, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HorizontalCameraLeast,
                         ::testing::Values(LeastCase{"Portrait", 540, 960, 80.97f, 8.5333f},
                                           LeastCase{"TallPhone", 1080, 2340, 92.27f, 10.4f},
                                           LeastCase{"Square", 960, 960, 55.0f, 5.0f},
                                           LeastCase{"Landscape", 1280, 720, 55.0f, 5.0f}),
                         testing_support::NamedByWhat());

TEST_F(HorizontalCameraTest, AScreenThatChangesShapeIsFollowedAtTheNextFrame) {
    HorizontalCamera* horizontal = Make();
    world.Step(kFrame);
    EXPECT_NEAR(camera->FieldOfView(), 91.49f, 0.01f);
    Screen::SetSize(1920, 1080);  // the player turns the phone
    world.Step(kFrame);
    EXPECT_NEAR(camera->FieldOfView(), 35.98f, 0.01f);
    EXPECT_FLOAT_EQ(horizontal->LastAspect(), 1920.0f / 1080.0f);
}

TEST_F(HorizontalCameraTest, ANewAngleOrWidthAdjustsAtOnceTheSameOneDoesNot) {
    HorizontalCamera* horizontal = Make();
    camera->SetFieldOfView(10.0f);  // set by something else since the last adjustment
    camera->SetOrthographicSize(1.0f);
    horizontal->SetFieldOfView(60.0f);
    horizontal->SetOrthographicSize(5.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 10.0f) << "the same angle is no change";
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 1.0f) << "the same width is no change";

    horizontal->SetFieldOfView(90.0f);
    EXPECT_NEAR(camera->FieldOfView(), 2.0f * glm::degrees(std::atan(1.0f / 0.5625f)), 0.01f);
    horizontal->SetOrthographicSize(9.0f);
    EXPECT_NEAR(camera->OrthographicSize(), 16.0f, 1e-4f);
    EXPECT_FLOAT_EQ(horizontal->FieldOfView(), 90.0f);
    EXPECT_FLOAT_EQ(horizontal->OrthographicSize(), 9.0f);
}

TEST_F(HorizontalCameraTest, ACameraOfItsOwnAspectIsAdjustedToThatAspect) {
    HorizontalCamera* horizontal = Make(true);
    camera->SetAspect(2.0f);  // drawn into a picture of its own shape
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(horizontal->LastAspect(), 2.0f);
    EXPECT_NEAR(camera->OrthographicSize(), 2.5f, 1e-5f);
}

TEST_F(HorizontalCameraTest, ReadFromASceneItAdjustsTheCameraItNames) {
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("horizontal_camera.json", R"({"objects": [
        {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 55}]},
        {"name": "Rig", "components": [{"type": "HorizontalCamera", "m_camera": "Eye:Camera",
                                        "m_fieldOfView": 40, "m_orthographicSize": 4.5}]}]})")));
    Camera* eye = world.Find("Eye")->GetComponent<Camera>();
    EXPECT_NEAR(eye->FieldOfView(), HorizontalCamera::VerticalFieldOfView(40.0f, 0.5625f), 1e-4f);
    EXPECT_NEAR(eye->OrthographicSize(), 8.0f, 1e-4f);
}

TEST_F(HorizontalCameraTest, AFileWithoutACameraOrWithAnImpossibleViewIsRefused) {
    struct Case {
        const char* components;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "HorizontalCamera"})", "m_camera"},
        {R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_fieldOfView": 0})", "m_fieldOfView"},
        {R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_fieldOfView": 180})", "m_fieldOfView"},
        {R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_orthographicSize": -1})", "m_orthographicSize"},
        {R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_minimumFieldOfView": -5})", "m_minimumFieldOfView"},
        {R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_minimumOrthographicSize": -1})",
         "m_minimumOrthographicSize"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.components);
        EXPECT_NE(error.find(c.field), std::string::npos) << c.components << ": " << error;
        EXPECT_NE(error.find("HorizontalCamera"), std::string::npos) << error;
    }
    EXPECT_EQ(ErrorOf(R"({"type": "Camera"}, {"type": "HorizontalCamera", "m_fieldOfView": 179})"), "");
}

}  // namespace
