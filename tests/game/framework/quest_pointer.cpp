// The quest pointer on a 1080 x 1920 screen with a 75-pixel border: where the
// marker goes and which way it and its label turn for a target on screen, near
// each edge, off each side and behind the camera; a target that is switched
// off; missing pictures; Show and Hide; and the angle of a direction.
#include "game/framework/quest_pointer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_setup.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// A camera at the origin looking along +z, and the pointer filling the canvas: its local
// space is the screen's with the origin at the centre (the canvas is drawn at scale 1).
constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Target"},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Pointer", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "QuestPointer", "mainCamera": "Camera", "arrowSprite": "Arrow", "crossSprite": "Cross",
           "pointerParentTransform": "Canvas/Pointer", "pointerRectTransform": "Canvas/Pointer/Marker",
           "pointerImage": "Canvas/Pointer/Marker", "pointerText": "Canvas/Pointer/Marker/Label"}],
       "children": [
        {"name": "Marker", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [120, 40]},
                                                       {"type": "TextLabel", "text": "12 m"}]}]}
      ]}
    ]}
]})";

// An angle brought into [0, 360).
float Turn(float degrees) {
    const float turned = std::fmod(degrees, 360.0f);
    return turned < 0.0f ? turned + 360.0f : turned;
}

class QuestPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
        ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("quest_pointer.json", kScene)));
        pointer = world.Find("Canvas/Pointer")->GetComponent<QuestPointer>();
        camera = world.Find("Camera")->GetComponent<Camera>();
        marker = world.Find("Canvas/Pointer/Marker");
    }

    // Puts the target where the camera sees it at (x, y) pixels, `depth` units in front
    // (behind the camera when negative), and runs a frame.
    void TargetAt(float x, float y, float depth) {
        const glm::vec3 world_point = camera->ScreenToWorldPoint({x, y, depth});
        const glm::vec3 seen = camera->WorldToScreenPoint(world_point);
        ASSERT_NEAR(seen.x, x, 0.05f);
        ASSERT_NEAR(seen.y, y, 0.05f);
        ASSERT_NEAR(seen.z, depth, 1e-3f);
        pointer->targetPosition = world_point;
        world.Step(1.0f / 60.0f);
    }

    RectTransform& MarkerRect() { return static_cast<RectTransform&>(marker->GetTransform()); }
    std::string Picture() { return marker->GetComponent<Image>()->sprite; }
    float MarkerAngle() { return Turn(MarkerRect().LocalEulerAngles().z); }
    float LabelAngle() { return Turn(world.Find("Canvas/Pointer/Marker/Label")->GetTransform().LocalEulerAngles().z); }

    testing_support::ScopedScreen screen{1080, 1920};
    World world;
    QuestPointer* pointer = nullptr;
    Camera* camera = nullptr;
    SceneObject* marker = nullptr;
};

// ---------------------------------------------------------------- placement

// A projection comes out a few millionths of a pixel off, so "on a border" is a tenth of
// a pixel past it, and "just inside" a pixel within.
struct PlacementCase {
    const char* what;
    glm::vec3 seen;        // where the camera projects the target: pixels and depth
    const char* picture;
    glm::vec2 anchored;    // the marker in the pointer's space (the screen, centred)
    float markerAngle;
    float labelAngle;
};

class QuestPointerPlacement : public QuestPointerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(QuestPointerPlacement, MarkerSitsAndTurnsAsTheTargetIsSeen) {
    const PlacementCase& c = GetParam();
    TargetAt(c.seen.x, c.seen.y, c.seen.z);

    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(Picture(), c.picture);
    EXPECT_NEAR(MarkerRect().anchoredPosition.x, c.anchored.x, 0.05f);
    EXPECT_NEAR(MarkerRect().anchoredPosition.y, c.anchored.y, 0.05f);
    EXPECT_NEAR(MarkerRect().LocalPosition().z, 0.0f, 1e-6f);
    EXPECT_NEAR(MarkerAngle(), c.markerAngle, 0.01f);
    EXPECT_NEAR(LabelAngle(), c.labelAngle, 0.01f);
    // On the screen the marker stands where it was placed (the canvas is screen pixels).
    EXPECT_NEAR(MarkerRect().Position().x, 540.0f + c.anchored.x, 0.05f);
    EXPECT_NEAR(MarkerRect().Position().y, 960.0f + c.anchored.y, 0.05f);
}

TEST_F(QuestPointerTest, TheArrowPointsFromTheScreenCentreTowardsTheTarget) {
    TargetAt(2000, 3000, 10);
    const glm::vec3 pointing = MarkerRect().Rotation() * glm::vec3(1, 0, 0);
    const glm::vec2 towards = glm::normalize(glm::vec2(1005 - 540, 1845 - 960));
    EXPECT_NEAR(pointing.x, towards.x, 1e-4f);
    EXPECT_NEAR(pointing.y, towards.y, 1e-4f);
}

// Up and to the right of the centre: 465 across, 885 up.
const float kCornerAngle = std::atan2(885.0f, 465.0f) * 57.29578f;

INSTANTIATE_TEST_SUITE_P(
    Table, QuestPointerPlacement,
    ::testing::Values(
        PlacementCase{"centre shows the cross beside it", {540, 960, 10}, "Cross", {-15, 75}, 270, 90},
        PlacementCase{"just inside the left border is on screen", {76, 960, 10}, "Cross", {-479, 75}, 270, 90},
        PlacementCase{"on the left border is an edge", {74.9f, 960, 10}, "Arrow", {-465, 0}, 180, 180},
        PlacementCase{"on the right border", {1005.1f, 960, 10}, "Arrow", {465, 0}, 0, 0},
        PlacementCase{"on the bottom border", {540, 74.9f, 10}, "Arrow", {0, -885}, 270, 90},
        PlacementCase{"on the top border", {540, 1845.1f, 10}, "Arrow", {0, 885}, 90, 270},
        PlacementCase{"off the left side", {-500, 700, 10}, "Arrow", {-465, -260}, 180 + 29.2134f, 180},
        PlacementCase{"off the right side", {3000, 960, 10}, "Arrow", {465, 0}, 0, 0},
        PlacementCase{"off the bottom", {540, -400, 10}, "Arrow", {0, -885}, 270, 90},
        PlacementCase{"off the top", {540, 5000, 10}, "Arrow", {0, 885}, 90, 270},
        PlacementCase{"off a corner takes the right edge before the top", {2000, 3000, 10}, "Arrow", {465, 885},
                      kCornerAngle, 0},
        PlacementCase{"behind is mirrored, the left edge before the bottom", {50, 500, -10}, "Arrow", {-465, -885},
                      180 + kCornerAngle, 180},
        PlacementCase{"behind off the right is pinned on the left", {1500, -960, -10}, "Arrow", {-465, 0}, 180, 180},
        PlacementCase{"behind but inside the borders shows the cross", {540, 960, -10}, "Cross", {-15, 75}, 270,
                      90}),
    testing_support::NamedByWhat());

TEST_F(QuestPointerTest, BehindWithItsMirrorInsideTheBordersTheLabelKeepsItsTurn) {
    TargetAt(1500, 960, 10);  // the right edge turns the label to 0
    ASSERT_NEAR(LabelAngle(), 0.0f, 0.01f);
    TargetAt(-300, -300, -10);  // mirrored to (300, 300): no edge, yet an arrow
    EXPECT_EQ(Picture(), "Arrow");
    EXPECT_NEAR(MarkerRect().anchoredPosition.x, 300.0f - 540.0f, 0.05f);
    EXPECT_NEAR(MarkerRect().anchoredPosition.y, 300.0f - 960.0f, 0.05f);
    EXPECT_NEAR(LabelAngle(), 0.0f, 0.01f);
}

// ---------------------------------------------------------------- the target and the pictures

TEST_F(QuestPointerTest, AFollowedTargetWinsOverThePointAndIsTrackedAsItMoves) {
    pointer->targetPosition = camera->ScreenToWorldPoint({540, 960, 10});
    SceneObject* target = world.Find("Target");
    pointer->TargetTransform = &target->GetTransform();
    target->GetTransform().SetPosition(camera->ScreenToWorldPoint({3000, 960, 10}));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Picture(), "Arrow");
    EXPECT_NEAR(MarkerRect().anchoredPosition.x, 465.0f, 0.05f);

    target->GetTransform().SetPosition(camera->ScreenToWorldPoint({700, 1000, 10}));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Picture(), "Cross");
    EXPECT_NEAR(MarkerRect().anchoredPosition.x, 700.0f - 540.0f - 15.0f, 0.05f);
    EXPECT_NEAR(MarkerRect().anchoredPosition.y, 1000.0f - 960.0f + 75.0f, 0.05f);
}

TEST_F(QuestPointerTest, ASwitchedOffTargetOffScreenLeavesAHiddenMarkerHiddenUntilItComesOnScreen) {
    SceneObject* target = world.Find("Target");
    pointer->TargetTransform = &target->GetTransform();
    target->SetActive(false);
    marker->SetActive(false);

    target->GetTransform().SetPosition(camera->ScreenToWorldPoint({-500, 960, 10}));
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(Picture(), "Arrow");  // the picture is set all the same

    target->GetTransform().SetPosition(camera->ScreenToWorldPoint({540, 960, 10}));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(Picture(), "Cross");
}

TEST_F(QuestPointerTest, AShownTargetBringsAHiddenArrowBack) {
    marker->SetActive(false);
    TargetAt(-500, 960, 10);
    EXPECT_TRUE(marker->ActiveSelf());
}

struct MissingPictureCase {
    const char* what;
    bool arrow;  // which picture is missing: the arrow, else the cross
    glm::vec3 seen;
    bool shown;
};

class QuestPointerMissingPicture : public QuestPointerTest,
                                   public ::testing::WithParamInterface<MissingPictureCase> {};

TEST_P(QuestPointerMissingPicture, HidesTheMarkerOnlyWhereThatPictureIsNeeded) {
    const MissingPictureCase& c = GetParam();
    (c.arrow ? pointer->arrowSprite : pointer->crossSprite).clear();
    TargetAt(c.seen.x, c.seen.y, c.seen.z);
    EXPECT_EQ(marker->ActiveSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuestPointerMissingPicture,
    ::testing::Values(MissingPictureCase{"no arrow off screen", true, {-500, 960, 10}, false},
                      MissingPictureCase{"no arrow on screen", true, {540, 960, 10}, true},
                      MissingPictureCase{"no cross on screen", false, {540, 960, 10}, false},
                      MissingPictureCase{"no cross off screen", false, {-500, 960, 10}, true}),
    testing_support::NamedByWhat());

TEST_F(QuestPointerTest, ShowSwitchesThePointerOnAtANewPointAndHideOff) {
    pointer->Hide();
    EXPECT_FALSE(pointer->Object()->ActiveSelf());
    const glm::vec3 point = camera->ScreenToWorldPoint({3000, 960, 10});
    pointer->Show(point);
    EXPECT_TRUE(pointer->Object()->ActiveSelf());
    EXPECT_EQ(pointer->targetPosition, point);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Picture(), "Arrow");
}

TEST_F(QuestPointerTest, WhileHiddenTheMarkerIsLeftWhereItWas) {
    TargetAt(540, 960, 10);
    pointer->Hide();
    TargetAt(-500, 960, 10);
    EXPECT_EQ(Picture(), "Cross");
}

TEST_F(QuestPointerTest, FieldsStartAtTheirDefaults) {
    const QuestPointer fresh;
    EXPECT_EQ(fresh.borderSize, 75.0f);
    EXPECT_EQ(fresh.targetPosition, glm::vec3(0.0f));
}

// ---------------------------------------------------------------- the angle of a direction

struct AngleCase {
    const char* what;
    glm::vec3 dir;
    float degrees;
};

class QuestPointerAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(QuestPointerAngle, CountsCounterClockwiseFromXInZeroTo360) {
    EXPECT_NEAR(QuestPointer::GetAngleFromVectorFloat(GetParam().dir), GetParam().degrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestPointerAngle,
                         ::testing::Values(AngleCase{"right", {1, 0, 0}, 0}, AngleCase{"up", {0, 3, 0}, 90},
                                           AngleCase{"left", {-1, 0, 0}, 180}, AngleCase{"down", {0, -1, 0}, 270},
                                           AngleCase{"down right", {1, -1, 0}, 315},
                                           AngleCase{"z alone counts as zero", {0, 0, 5}, 0},
                                           AngleCase{"too short counts as zero", {-0.000005f, 0, 0}, 0}),
                         testing_support::NamedByWhat());

}  // namespace
