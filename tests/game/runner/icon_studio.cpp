// The icon studio: the camera framed on an item fits it in the middle of the
// frame's square; a run over the wardrobe asks one see-through square shot per
// item, named after its Id, with only that item shown, and ends by itself; what
// it cannot draw is said in one line and fails the run. The committed icons and
// the wardrobe's items match one to one.
#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/texture.hpp"
#include "game/game_setup.hpp"
#include "game/runner/bone_follower.hpp"
#include "game/runner/icon_studio.hpp"
#include "game/wardrobe/cloth.hpp"
#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the icon studio frame by frame against a pretend open window and compares the shots it asks
// for with the items on show when each frame was drawn. A render system records the visible items,
// and Run pairs that record with the requests taken right after the same step. The window state is
// shared beyond any one test, so it is opened before the first step and closed again afterwards.
// Other tests feed the framing calculation plain points, or hold the wardrobe's templates against
// the icon files on disk.
constexpr int kWidth = 540, kHeight = 960;

// The capture side of an open window, for a run without GL: what the game asked for is
// taken after each frame, as the window takes it.
class WindowForShots {
public:
    // The open state is static in Capture, so the destructor closes it even when an ASSERT leaves
    // the test early.
    explicit WindowForShots(bool alpha = true) { engine::Capture::SetWindowOpen(true, alpha); }
    ~WindowForShots() { engine::Capture::SetWindowOpen(false); }
    // A copy's destructor would close the window while the original still counts on it being open.
    WindowForShots(const WindowForShots&) = delete;
    WindowForShots& operator=(const WindowForShots&) = delete;
};

// The Ids of the items on show when the frame is drawn, after the frame's steps, and
// how many parts that follow a wearer's joints are on show.
class ShownWhenDrawn : public engine::WorldSystem {
public:
    // Recording in the render phase catches what the studio left visible for drawing, not a state
    // halfway through the frame's updates.
    engine::SystemPhase Phase() const override { return engine::SystemPhase::Render; }
    void Render(engine::World& world) override {
        // Emptied on each draw, so the list describes this frame alone and a leftover item from
        // the last one cannot hide in it.
        shown.clear();
        for (Cloth* cloth : world.FindObjectsOfType<Cloth>())
            if (cloth->Object()->ActiveInHierarchy()) shown.push_back(cloth->Id);
        partsOnJoints = static_cast<int>(world.FindObjectsOfType<BoneFollower>().size());
    }
    std::vector<std::string> shown;
    int partsOnJoints = 0;
};

class IconStudioTest : public ::testing::Test {
protected:
    IconStudioTest() {
        // Components are registered before anything is loaded, since the item templates name
        // theirs by type, as in "type": "Cloth".
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
        // The world owns the system; this pointer is good only as long as the world lives.
        drawing = &world.AddSystem<ShownWhenDrawn>();
        engine::SceneObject* eye = world.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetRotation(engine::QuatFromEuler({20.0f, 0.0f, 0.0f}));
        camera = eye->AddComponent<engine::Camera>();
    }

    // Templates and Output are set after AddComponent, so the studio must not need them before the
    // first Step.
    IconStudio* Studio(const std::string& templates) {
        IconStudio* studio = world.CreateObject("IconStudio")->AddComponent<IconStudio>();
        studio->Templates = templates;
        studio->Output = output.Path().string();
        return studio;
    }

    // Runs frames until the studio ends the run (at most `frames`); each frame's shots,
    // with the Ids of the items shown on it.
    struct Frame {
        std::vector<engine::Capture::Shot> shots;
        std::vector<std::string> shown;
        int partsOnJoints = 0;
    };
    // Stops at the studio's quit request; the cap of 200 frames, about 3.3 seconds of game time,
    // keeps a studio that never quits from hanging the test.
    std::vector<Frame> Run(int frames = 200) {
        std::vector<Frame> run;
        for (int i = 0; i < frames && !world.QuitRequested(); ++i) {
            world.Step(1.0f / 60.0f);
            // Requests are taken after every step, so a shot is never paired with the items of a
            // later frame.
            run.push_back({engine::Capture::TakeRequests(), drawing->shown, drawing->partsOnJoints});
        }
        return run;
    }

    // Declared first, so the 540 by 960 screen is set before the world and camera exist and is put
    // back after they are gone.
    testing_support::ScopedScreen screen{kWidth, kHeight};
    platform_test::TempFolder output;
    engine::World world;
    engine::ActiveWorld inUse{world};
    engine::Camera* camera = nullptr;
    ShownWhenDrawn* drawing = nullptr;
};

// A box's eight corners.
std::vector<glm::vec3> Box(glm::vec3 low, glm::vec3 high) {
    std::vector<glm::vec3> corners;
    // The three low bits of i pick low or high on x, y and z: i = 5 (binary 101) gives high x, low
    // y, high z.
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    return corners;
}

// Applies the computed framing to a real camera, projects the points back to pixels and measures
// the box they cover. The first cube is 1 unit wide, so at fill 0.9 it must cover 0.9 * 512 =
// 460.8 pixels, and the frame's 960 pixels then span about 2.08 units.
TEST_F(IconStudioTest, TheFramedItemSitsInTheMiddleAcrossItsShareOfTheSquare) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        glm::vec3 look;  // the camera's Euler angles, degrees
        float fill;
    };
    const std::vector<Case> cases = {
        {"a cube at the origin, seen straight on", Box(glm::vec3(-0.5f), glm::vec3(0.5f)), {0, 0, 0}, 0.9f},
        {"a wide flat box away from the origin, seen from above", Box({2.0f, 1.0f, 3.0f}, {3.6f, 1.1f, 3.4f}), {20, 0, 0}, 0.86f},
        {"a tall thin pole, seen from above and aside", Box({-0.05f, -1.0f, -0.05f}, {0.05f, 2.0f, 0.05f}), {35, 30, 0}, 0.5f},
    };
    const float square = 512.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::quat look = engine::QuatFromEuler(c.look);
        // Both the square and the full frame height go in: the fill is a share of the square,
        // while the camera's orthographic size covers the whole frame.
        const IconStudio::Framing framing = IconStudio::Frame(c.points, look, c.fill, square, kHeight);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(framing.orthographicSize);
        camera->GetTransform().SetPositionAndRotation(framing.position, look);
        // Starts inside out, so the first point replaces both ends.
        glm::vec2 low(1e9f), high(-1e9f);
        for (const glm::vec3& point : c.points) {
            const glm::vec3 seen = camera->WorldToScreenPoint(point);
            // The z of a screen point is its depth from the camera; a corner outside the near and
            // far planes would be cut from the picture.
            EXPECT_GT(seen.z, camera->NearClipPlane()) << "in front of the camera";
            EXPECT_LT(seen.z, camera->FarClipPlane());
            low = glm::min(low, glm::vec2(seen));
            high = glm::max(high, glm::vec2(seen));
        }
        EXPECT_NEAR((low.x + high.x) / 2.0f, kWidth / 2.0f, 0.01f);
        EXPECT_NEAR((low.y + high.y) / 2.0f, kHeight / 2.0f, 0.01f);
        // The longer side sets the size. The flat box is 1.6 units wide but only about 0.23 tall
        // as seen from 20 degrees above, so its width takes the 0.86 share; for the pole it is the
        // height.
        EXPECT_NEAR(std::max(high.x - low.x, high.y - low.y), c.fill * square, 0.01f);
    }
}

TEST_F(IconStudioTest, EveryWardrobeItemGetsItsSquareSeeThroughShotAlone) {
    WindowForShots window;
    Studio("Wardrobe");
    engine::LogCapture log;
    const std::vector<Frame> run = Run();

    std::vector<std::string> drawn;
    for (const Frame& frame : run) {
        if (frame.shots.empty()) continue;
        ASSERT_EQ(frame.shots.size(), 1u) << "one item a frame";
        // The rectangle checked below follows from the frame: four whole 128-pixel icons fit
        // across 540, which makes a 512 square, set in by (540 - 512) / 2 = 14 and (960 - 512) / 2
        // = 224, and shrinking by 4 gives 128 again.
        const engine::Capture::Shot& shot = frame.shots[0];
        const std::string id = fs::path(shot.path).stem().string();
        EXPECT_EQ(fs::path(shot.path).parent_path(), output.Path());
        EXPECT_EQ(frame.shown, std::vector<std::string>{id}) << "the item drawn, and only it, is shown";
        EXPECT_EQ(frame.partsOnJoints, 0) << id << ": its whole mesh is drawn, not its parts for a wearer's joints";
        // The largest square of whole icons in the middle of the frame, shrunk to an icon.
        EXPECT_EQ((std::vector<int>{shot.x, shot.y, shot.width, shot.height, shot.shrink}),
                  (std::vector<int>{14, 224, 512, 512, 4}))
            << id;
        EXPECT_TRUE(shot.alpha) << id;
        drawn.push_back(id);
    }
    const std::vector<std::string> templates = IconStudio::TemplateNames("Wardrobe");
    // Keeps the comparison from passing on two empty lists. A new wardrobe item changes this
    // number, the count in the log line below and the one in the committed icons test.
    ASSERT_EQ(templates.size(), 21u);
    std::vector<std::string> expected;
    // Template names carry their folder, so only the last part is compared; this expects each
    // item's Id to equal its file name.
    for (const std::string& name : templates) expected.push_back(fs::path(name).filename().string());
    EXPECT_EQ(drawn, expected) << "every item once, in name order, named after its Id";

    // Tells a finished run from one that merely reached Run's frame cap.
    EXPECT_TRUE(world.QuitRequested()) << "the studio ends the run by itself";
    EXPECT_EQ(world.QuitStatus(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "21 icons drawn into " + output.Path().string()));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(IconStudioTest, WithoutAWindowWithAlphaNoIconIsDrawn) {
    struct Case {
        bool window, alpha;
        const char* line;
    };
    const Case cases[] = {
        {false, false, "The icon studio needs a window: no icons are drawn"},
        {true, false, "The icon studio needs a window whose frames have an alpha channel: no icons are drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets a world of its own, because the quit request and status it checks belong
        // to the world.
        engine::World other;
        engine::ActiveWorld otherInUse{other};
        testing_support::SetUpTestWorld(other);
        other.CreateObject("Camera")->AddComponent<engine::Camera>();
        // Set directly and not through WindowForShots, which can only stand for an open window.
        engine::Capture::SetWindowOpen(c.window, c.alpha);
        IconStudio* studio = other.CreateObject("IconStudio")->AddComponent<IconStudio>();
        studio->Output = output.Path().string();
        engine::LogCapture log;
        for (int i = 0; i < 5 && !other.QuitRequested(); ++i) other.Step(1.0f / 60.0f);
        EXPECT_TRUE(engine::Capture::TakeRequests().empty());
        engine::Capture::SetWindowOpen(false);
        // Counts lines of every level, so a second message or a warning beside the expected error
        // fails too.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line));
        EXPECT_TRUE(other.QuitRequested());
        EXPECT_EQ(other.QuitStatus(), 1);
    }
}

// Three templates cover the outcomes: Ball has a mesh and a Cloth, Lamp has a mesh but no Cloth,
// Ghost has a Cloth but no mesh. Only Ball may be shot, and the two failures must not stop the
// run.
TEST_F(IconStudioTest, AnItemItCannotDrawIsSaidInOneLineAndFailsTheRun) {
    platform_test::TempFolder assets;
    // Declared after the folder, so the assets root is switched back before the folder it points
    // to is removed.
    testing_support::ScopedAssetsRoot root(assets.Path());
    fs::create_directories(assets / "resources" / "Shelf");
    platform_test::PutFile(assets / "resources" / "Shelf" / "Ball.json", R"({"objects": [{"name": "Ball", "active": false,
        "components": [{"type": "MeshFilter", "mesh": "Sphere"}, {"type": "MeshRenderer"},
                       {"type": "Cloth", "Id": "Ball", "BodyPart": "Hat"}]}]})");
    platform_test::PutFile(assets / "resources" / "Shelf" / "Lamp.json", R"({"objects": [{"name": "Lamp", "active": false,
        "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer"}]}]})");
    platform_test::PutFile(assets / "resources" / "Shelf" / "Ghost.json", R"({"objects": [{"name": "Ghost", "active": false,
        "components": [{"type": "Cloth", "Id": "Ghost", "BodyPart": "Hat"}]}]})");
    WindowForShots window;
    Studio("Shelf");
    engine::LogCapture log;
    std::vector<std::string> drawn;
    for (const Frame& frame : Run())
        for (const engine::Capture::Shot& shot : frame.shots) drawn.push_back(fs::path(shot.path).filename().string());

    EXPECT_EQ(drawn, std::vector<std::string>{"Ball.png"}) << "the others do not keep it from being drawn";
    // The errors come in name order, Ghost before Lamp, although Lamp's file is written first.
    // With items missing, the closing summary is an error as well, not the info line of a full
    // run.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"No icon for Shelf/Ghost: it has no mesh to draw",
                                        "No icon for Shelf/Lamp: it is not a Cloth",
                                        "1 icons drawn into " + output.Path().string() + ", 2 items without one"}));
    EXPECT_EQ(world.QuitStatus(), 1);
    std::vector<std::string> shown;
    for (Cloth* cloth : world.FindObjectsOfType<Cloth>())
        if (cloth->Object()->ActiveInHierarchy()) shown.push_back(cloth->Id);
    EXPECT_TRUE(shown.empty()) << "nothing is left standing";
}

// The icons in the assets are the studio's pictures of the wardrobe's items, one each.
TEST_F(IconStudioTest, EveryItemHasItsCommittedIconAndEveryIconItsItem) {
    std::set<std::string> ids;
    for (const std::string& name : IconStudio::TemplateNames("Wardrobe")) {
        std::string error;
        engine::SceneObject* item = engine::Resources::LoadTemplate(world, name, &error);
        ASSERT_TRUE(item) << error;
        const Cloth* cloth = item->GetComponent<Cloth>();
        ASSERT_TRUE(cloth) << name;
        // An item without an Id goes by its object's name, and the icon file is looked up under
        // the same name.
        const std::string id = cloth->Id.empty() ? item->Name() : cloth->Id;
        ids.insert(id);
        const fs::path file = engine::Resources::SpritePath("Icons/" + id);
        std::optional<engine::ImagePixels> icon = engine::LoadImageFile(file, error);
        ASSERT_TRUE(icon) << name << " has no icon: " << error;
        EXPECT_EQ(icon->width, 128) << file;
        EXPECT_EQ(icon->height, 128) << file;
        // Index 3 is the fourth byte of the first pixel, its alpha: 0 there means the background
        // was left clear.
        EXPECT_EQ(icon->pixels[3], 0) << file << ": its corner is see-through";
    }
    // A set drops repeats, so two items sharing an Id would make this fall below 21.
    EXPECT_EQ(ids.size(), 21u);
    std::vector<std::string> orphans;
    for (const auto& entry : fs::directory_iterator(engine::Resources::AssetsRoot() / "sprites" / "Icons"))
        if (!ids.count(entry.path().stem().string()) || entry.path().extension() != ".png")
            orphans.push_back(entry.path().filename().string());
    EXPECT_TRUE(orphans.empty()) << "icons without an item: " << testing::PrintToString(orphans);
}

}  // namespace
