// The cameras of the real scene files on portrait, square and landscape screens: the main
// scene's shows every corner of the board on each, its tall phones included, and the
// runner's, which carries no horizontal camera, keeps the view its scene gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/game_world.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/horizontal_camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

struct ScreenCase {
    const char* what;
    int width, height;
};

class SceneCameraTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // A default save is written before any scene opens, so both scenes start from the same known
    // player.
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
        ASSERT_TRUE(SaveLoadManager::Save(GameData{}, "RV.dat", "/GD"));
    }
    // Loads one of the real scene files and runs two frames, so the cameras are checked after they
    // have had updates and not just as loaded.
    void Open(const char* scene) {
        ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / scene).string()));
        for (int i = 0; i < 2; ++i) world.Step(1.0f / 60.0f);
    }

    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    // Sized from the test's parameter before the world is built, and destroyed after it, so the
    // world lives its whole life on this screen.
    testing_support::ScopedScreen screen{GetParam().width, GetParam().height};
    engine::World world;
};

// The eight corners of an object's box mesh, in the world.
std::vector<glm::vec3> Corners(const engine::SceneObject& object) {
    // The bounds are in the mesh's own space, which is why each corner goes through TransformPoint
    // before it is returned.
    const engine::Bounds bounds = object.GetComponent<engine::MeshFilter>()->Bounds();
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the larger or smaller side on x, y and z. For example i = 5
        // (binary 101) gives max x, min y, max z, and 0 to 7 cover each corner once.
        const glm::vec3 local{i & 1 ? bounds.Max().x : bounds.Min().x, i & 2 ? bounds.Max().y : bounds.Min().y,
                              i & 4 ? bounds.Max().z : bounds.Min().z};
        corners.push_back(object.GetTransform().TransformPoint(local));
    }
    return corners;
}

TEST_P(SceneCameraTest, TheMainSceneShowsTheWholeBoard) {
    Open("Main.json");
    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<engine::HorizontalCamera>(), nullptr);
    const engine::SceneObject* board = world.Find("Backgrounds/Meadow");
    ASSERT_NE(board, nullptr);
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    // The limits start crossed over, left at the right edge and right at the left edge, so that
    // the first corner on the screen replaces both.
    float left = width, right = 0.0f;
    // All eight corners are tried because, in a perspective view, which of them lands furthest out
    // depends on the camera's tilt and the screen's shape.
    for (const glm::vec3& corner : Corners(*board)) {
        const glm::vec3 on = camera->WorldToScreenPoint(corner);
        EXPECT_GT(on.x, 0.0f) << "a corner off the left";
        EXPECT_LT(on.x, width) << "a corner off the right";
        EXPECT_GT(on.y, 0.0f) << "a corner below the screen";
        EXPECT_LT(on.y, height) << "a corner above the screen";
        left = std::min(left, on.x);
        right = std::max(right, on.x);
    }
    // Without this, a camera pulled far back would pass every check above. On the 540 pixel wide
    // screen the board has to span more than 216 pixels.
    EXPECT_GT(right - left, 0.4f * width) << "the board is not drawn small to fit";
}

TEST_P(SceneCameraTest, TheRunnersCameraKeepsItsOwnView) {
    Open("Runner.json");
    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(world.FindFirstObjectOfType<engine::HorizontalCamera>(), nullptr);
    // The same 55 degrees is expected on all five shapes, so a field of view that followed the
    // screen's proportions would fail on some of them.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 55.0f);
}

// Width over height runs from about 0.46 on the tall phone to 1.78 in landscape. The last two
// share that ratio and differ only in pixel count, which must not matter.
INSTANTIATE_TEST_SUITE_P(Screens, SceneCameraTest,
                         ::testing::Values(ScreenCase{"Portrait", 540, 960}, ScreenCase{"TallPhone", 1080, 2340},
                                           ScreenCase{"Square", 960, 960}, ScreenCase{"Landscape", 1280, 720},
                                           ScreenCase{"WideWindow", 1920, 1080}),
                         testing_support::NamedByWhat());

}  // namespace
