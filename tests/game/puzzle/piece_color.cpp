// Pieces are painted in their colour; wood and steel parts keep theirs; and
// every piece stands out on every board the main scene shows.
#include "game/puzzle/piece_color.hpp"

#include <algorithm>
#include <cmath>

#include "engine/data/scene_file.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/flow/level_loader.hpp"
#include "tests/game/puzzle/puzzle_fixture.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Checks that pieces show their colours and that those colours can be told apart. The first test
// builds a rope and a scissor, runs one frame and reads the materials on their parts; the palette
// tests need no world and measure PieceColor::Of directly. Two chains of helpers do the measuring:
// linearised channels make a luminance and two luminances a contrast ratio, while hues are
// compared as angles on a circle. The board fixture loads the main scene into its own world and
// collects the board names and colours that the contrast tests loop over.
class PieceColorTest : public PuzzleFixture {};

TEST_F(PieceColorTest, TheRopeAndTheScissorHandlesTakeTheirColourAndTheRestKeepsItsMaterial) {
    Piece("Pieces/Rope", {0, 0, 0});  // authored red
    engine::SceneObject* scissor = Piece("Pieces/Scissor", {0, 0, -3});
    // Set after the piece is made but before its first frame, so the blue handles checked below
    // show that painting uses the value the field holds by then.
    scissor->GetComponent<Scissor>()->color = InGameColors::Blue;
    Frames(1);
    // These paths name parts inside the piece templates, so renaming a part there needs the same
    // change here.
    auto tube = world.Find("Rope(Clone)/LeftHalf/LeftMesh")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(tube->GetSharedMaterial()->color, PieceColor::Of(InGameColors::Red));
    auto bobbin = world.Find("Rope(Clone)/LeftBobbin")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(bobbin->GetSharedMaterial()->name, "Wood");
    auto thread = world.Find("Rope(Clone)/LeftBobbin/Thread")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(thread->GetSharedMaterial()->color, PieceColor::Of(InGameColors::Red)) << "the thread wound on the spool";
    for (const char* part : {"Scissor(Clone)/Blades/BladeLeft/Handle", "Scissor(Clone)/Blades/BladeRight/Shank"}) {
        auto handle = world.Find(part)->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(handle->GetSharedMaterial()->color, PieceColor::Of(InGameColors::Blue)) << part;
    }
    auto blade = world.Find("Scissor(Clone)/Blades/BladeLeft/Blade")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(blade->GetSharedMaterial()->name, "Steel");
}

TEST(PieceColorPalette, EveryColourIsDistinctAndNullIsGrey) {
    const InGameColors all[] = {InGameColors::Null, InGameColors::Blue, InGameColors::Green, InGameColors::Yellow,
                                InGameColors::Red};
    // Visits each pair in both orders, 20 comparisons for the five colours.
    for (InGameColors a : all) {
        for (InGameColors b : all) {
            if (a != b) {
                EXPECT_FALSE(PieceColor::Of(a) == PieceColor::Of(b));
            }
        }
    }
    const engine::Color grey = PieceColor::Of(InGameColors::Null);
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
}

// ---- Contrast, the WCAG way: colours are display (sRGB) values, as the renderer writes them.

double Linear(float channel) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it: a channel
    // of 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const engine::Color& c) {
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(const engine::Color& a, const engine::Color& b) {
    // Sorting the two luminances makes the argument order irrelevant and the result at least 1.
    // Black on white gives 1.05 / 0.05 = 21, and the 0.05 keeps black from dividing by zero.
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Hue in degrees, 0..360.
double Hue(const engine::Color& c) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), span = hi - lo;
    // A grey has no hue, and the divisions below need a span above zero. The 0 returned is also
    // the hue of pure red, so the hue test leaves Null out.
    if (span <= 0.0) return 0.0;
    double h = 0.0;
    // The exact comparison works because hi is a copy of one of the channels. Each branch measures
    // in sixths of the circle from its own primary: (1, 0.5, 0) gives 0.5, which is 30 degrees.
    if (hi == c.r) h = std::fmod((c.g - c.b) / span, 6.0);
    else if (hi == c.g) h = (c.b - c.r) / span + 2.0;
    else h = (c.r - c.g) / span + 4.0;
    // Adding a full turn lifts negative hues: (1, 0, 0.5) gives -0.5, so -30 becomes 330.
    return std::fmod(h * 60.0 + 360.0, 360.0);
}

double HueDistance(double a, double b) {
    // Takes the shorter way round the circle: 350 and 10 differ by 340, so the distance is 20.
    // Both hues must lie in 0..360.
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

// The boards the level loader shows, as the main scene paints them, and the surround behind them.
class MainSceneBoards : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded scene and filled boards.
        ASSERT_TRUE(game::ReadGameLayerNames());
        testing_support::SetUpTestWorld(world);
        ASSERT_TRUE(engine::LoadSceneFile(world, (engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));
        LevelLoader* loader = world.FindFirstObjectOfType<LevelLoader>();
        ASSERT_NE(loader, nullptr);
        for (const auto& board : loader->_backgrounds) {
            ASSERT_TRUE(board);
            auto* renderer = board->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << board->Name();
            boards.emplace_back(board->Name(), renderer->GetMaterial(0)->color);
        }
        // Pins the number of boards: with an empty list the loops in the tests would pass without
        // checking anything.
        ASSERT_EQ(boards.size(), 3u);
    }
    testing_support::ScopedLayerNames layers;
    // Declared before the world, so it is destroyed after it and the temporary data folder stays
    // in force for the world's whole life.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    std::vector<std::pair<std::string, engine::Color>> boards;
};

constexpr InGameColors kPieceColours[] = {InGameColors::Red, InGameColors::Yellow, InGameColors::Blue,
                                          InGameColors::Green, InGameColors::Null};

// WCAG's 3:1 for graphical objects: every rope and scissor colour, and the wood and steel parts
// of the pieces, against every board.
TEST_F(MainSceneBoards, EveryPieceStandsOutOnEveryBoard) {
    std::vector<std::pair<std::string, engine::Color>> parts;
    for (InGameColors c : kPieceColours) parts.emplace_back(ColorName(c), PieceColor::Of(c));
    for (const char* material : {"Wood", "Steel"}) parts.emplace_back(material, engine::Materials::Get(material)->color);
    for (const auto& [board, boardColour] : boards)
        for (const auto& [part, colour] : parts)
            EXPECT_GE(ContrastRatio(colour, boardColour), 3.0) << part << " on " << board;
}

TEST_F(MainSceneBoards, EveryBoardIsSetOffFromTheSurroundAndTheCaptionsReadOnIt) {
    const engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->BackgroundTopColor().has_value()) << "the surround is a gradient";
    for (const auto& [board, colour] : boards) {
        // The gradient runs evenly between its ends, so the board's edge shows wherever it meets it.
        for (float height : {0.0f, 1.0f})
            EXPECT_GE(ContrastRatio(colour, camera->BackgroundAt(height)), 1.2) << board << ": its edge must show at " << height;
        // 4.5:1 is the WCAG level AA ratio for normal-sized text, stricter than the 3:1 used for
        // the pieces.
        EXPECT_GE(ContrastRatio(colour, engine::Color::White()), 4.5) << "white captions on " << board;
    }
}

TEST(PieceColorPalette, TheRedIsARedFarFromTheYellowAndEveryHueHasItsOwnPlace) {
    const double red = Hue(PieceColor::Of(InGameColors::Red));
    EXPECT_LE(HueDistance(red, 0.0), 8.0) << "red, not orange: hue " << red;
    EXPECT_GE(HueDistance(red, Hue(PieceColor::Of(InGameColors::Yellow))), 40.0);
    const InGameColors coloured[] = {InGameColors::Red, InGameColors::Yellow, InGameColors::Blue, InGameColors::Green};
    for (InGameColors a : coloured) {
        for (InGameColors b : coloured) {
            // Ordering the enumerators takes each of the six pairs once, which is enough because
            // the distance is symmetric.
            if (a < b) {
                EXPECT_GE(HueDistance(Hue(PieceColor::Of(a)), Hue(PieceColor::Of(b))), 40.0)
                    << ColorName(a) << " and " << ColorName(b);
            }
        }
    }
}

}  // namespace
