// Every piece of every shipped level, as the start screen shows it and as the level plays,
// on portrait (540 x 960), square (800 x 800) and landscape (1280 x 720) screens: each mesh
// of each piece, projected by the game's own camera, lies on the board's top (its sliding
// ropes at both ends of their slide), and none lies under a caption or a button of the
// interface: "Tap to Start", the level caption, the coins, the buttons down the side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/puzzle/auto_looper.hpp"
#include "game/puzzle/scissor.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

struct ScreenCase {
    const char* what;
    int width, height;
};

// A box on the screen, pixels, origin bottom-left.
struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

std::ostream& operator<<(std::ostream& os, const ScreenBox& b) {
    return os << "(" << b.min.x << ", " << b.min.y << ") to (" << b.max.x << ", " << b.max.y << ")";
}

// A caption or a button, and where it is drawn.
struct Caption {
    std::string name;
    ScreenBox box;
};

class PiecesOnBoardTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // A world of its own for each level: the player record is read once a run.
    ::testing::AssertionResult Start(int level) {
        world.reset();
        engine::World& fresh = world.emplace();
        if (::testing::AssertionResult set = testing_support::SetUpGameSceneWorld(fresh); !set) return set;
        return testing_support::StartMainScene(fresh, level, false);
    }

    int ShippedLevels() const {
        int count = 0;
        while (std::filesystem::exists(engine::Resources::AssetsRoot() / "resources" /
                                       ("Level" + std::to_string(count) + ".json")))
            ++count;
        return count;
    }

    // The board's top face, its four corners on the screen in order round it.
    std::array<glm::vec2, 4> BoardTop(const engine::Camera& camera) {
        std::vector<engine::MeshFilter*> boards;
        world->Find("Backgrounds")->GetComponentsInChildren(boards);
        EXPECT_EQ(boards.size(), 1u) << "one board shows";
        const engine::MeshFilter& board = *boards.front();
        const engine::Bounds b = board.Bounds();
        const engine::Transform& t = board.GetTransform();
        const float top = b.Max().y;
        std::array<glm::vec2, 4> corners;
        const glm::vec2 xz[4] = {{b.Min().x, b.Min().z}, {b.Max().x, b.Min().z}, {b.Max().x, b.Max().z}, {b.Min().x, b.Max().z}};
        for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(camera.WorldToScreenPoint(t.TransformPoint({xz[i].x, top, xz[i].y})));
        return corners;
    }

    // The captions and buttons of the interface now shown, by their ink (a text's glyphs) or
    // their rectangle (a button); the full-screen tap area of the start screen left out.
    std::vector<Caption> Captions() {
        std::vector<Caption> captions;
        const float screen = static_cast<float>(GetParam().width * GetParam().height);
        for (engine::TextLabel* label : world->FindObjectsOfType<engine::TextLabel>()) {
            if (label->text.empty() || !label->IsActiveAndEnabled() || label->color.a <= 0.0f) continue;
            ScreenBox box;
            const engine::Transform& t = label->GetTransform();
            for (const engine::PlacedGlyph& glyph : label->Layout().glyphs) {
                box.Add(glm::vec2(t.TransformPoint({glyph.quad.min, 0.0f})));
                box.Add(glm::vec2(t.TransformPoint({glyph.quad.Max(), 0.0f})));
            }
            if (box.max.x > box.min.x) captions.push_back({label->Object()->Name() + " \"" + label->text + "\"", box});
        }
        for (engine::Button* button : world->FindObjectsOfType<engine::Button>()) {
            engine::RectTransform* rect = button->GetRectTransform();
            const engine::Image* image = button->Object()->GetComponent<engine::Image>();
            if (!rect || !image || !button->IsActiveAndEnabled() || image->color.a <= 0.0f) continue;
            const engine::UiRect area = rect->ScreenRect();
            if (area.Width() * area.Height() > 0.25f * screen) continue;
            captions.push_back({button->Object()->Name(), ScreenBox{area.min, area.Max()}});
        }
        return captions;
    }

    // Every mesh of the level's pieces, its vertices on the screen (a sliding rope at both ends of its slide).
    struct PieceBox {
        std::string name;
        std::vector<glm::vec2> corners;
        ScreenBox box;
    };
    std::vector<PieceBox> Pieces(const engine::Camera& camera, const std::string& level) {
        engine::SceneObject* root = world->Find(level + "(Clone)");
        EXPECT_NE(root, nullptr) << level << " is not on the board";
        std::vector<PieceBox> pieces;
        if (!root) return pieces;
        // The scissors leave the level's root as they start, to slide in the world's space.
        std::vector<engine::MeshFilter*> meshes;
        root->GetComponentsInChildren(meshes);
        for (const Scissor* scissor : world->FindObjectsOfType<Scissor>()) scissor->Object()->GetComponentsInChildren(meshes);
        EXPECT_GE(world->FindObjectsOfType<Scissor>().size(), 1u) << level;
        for (const engine::MeshFilter* mesh : meshes) {
            // How far along the board's x its piece slides, if it does.
            float slide = 0.0f;
            for (const engine::Transform* up = &mesh->GetTransform(); up; up = up->Parent())
                if (const AutoLooper* looper = up->Object()->GetComponent<AutoLooper>())
                    slide = looper->ToMoveX - up->LocalPosition().x;
            if (!mesh->SharedMesh()) continue;
            PieceBox piece{mesh->Object()->Name(), {}, {}};
            for (const engine::Transform* up = mesh->GetTransform().Parent(); up && up != &root->GetTransform() && !up->Object()->GetComponent<Scissor>(); up = up->Parent())
                piece.name = up->Object()->Name() + "/" + piece.name;
            for (const glm::vec3& vertex : mesh->SharedMesh()->Positions()) {
                const glm::vec3 at = mesh->GetTransform().TransformPoint(vertex);
                for (const float along : {0.0f, slide}) {
                    const glm::vec2 on(camera.WorldToScreenPoint(at + glm::vec3(along, 0.0f, 0.0f)));
                    piece.corners.push_back(on);
                    piece.box.Add(on);
                }
            }
            pieces.push_back(piece);
        }
        return pieces;
    }

    static bool Inside(const std::array<glm::vec2, 4>& quad, glm::vec2 p) {
        bool positive = false, negative = false;
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 a = quad[i], b = quad[(i + 1) % 4];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            positive |= cross > 0.0f;
            negative |= cross < 0.0f;
        }
        return !(positive && negative);
    }

    // Checks the board and captions as shown now; `when` names the moment.
    void Check(const std::string& level, const char* when) {
        engine::Camera* camera = engine::Camera::Main(*world);
        ASSERT_NE(camera, nullptr);
        const std::array<glm::vec2, 4> board = BoardTop(*camera);
        const std::vector<Caption> captions = Captions();
        const std::vector<PieceBox> pieces = Pieces(*camera, level);
        for (const PieceBox& piece : pieces) {
            for (const glm::vec2 p : piece.corners) {
                if (Inside(board, p)) continue;
                ADD_FAILURE() << level << " " << when << ": " << piece.name << " reaches off the board at (" << p.x
                              << ", " << p.y << ")";
                break;
            }
            for (const Caption& caption : captions)
                EXPECT_FALSE(piece.box.Overlaps(caption.box))
                    << level << " " << when << ": " << piece.name << " at " << piece.box << " under " << caption.name
                    << " at " << caption.box;
        }
    }

    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    testing_support::ScopedScreen screen{GetParam().width, GetParam().height};
    std::optional<engine::World> world;
};

TEST_P(PiecesOnBoardTest, EveryPieceOfEveryLevelLiesOnTheBoardClearOfTheCaptions) {
    const int levels = ShippedLevels();
    ASSERT_GE(levels, 30);
    for (int index = 0; index < levels; ++index) {
        const std::string level = "Level" + std::to_string(index);
        ASSERT_TRUE(Start(index + 1));
        if (world->Find("CloseDaily")) {
            ASSERT_TRUE(testing_support::CloseDailyCalendar(*world));
        }
        Check(level, "on the start screen");
        ASSERT_TRUE(testing_support::TapOn(*world, "StartButton"));
        for (int i = 0; i < 30; ++i) world->Step(1.0f / 60.0f);  // the level's caption and buttons in
        Check(level, "in play");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PiecesOnBoardTest,
                         ::testing::Values(ScreenCase{"Portrait", 540, 960}, ScreenCase{"Square", 800, 800},
                                           ScreenCase{"Landscape", 1280, 720}),
                         testing_support::NamedByWhat());

}  // namespace
