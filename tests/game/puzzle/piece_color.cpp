// Pieces are painted in their colour; wood and steel parts keep theirs.
#include "game/puzzle/piece_color.hpp"

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/game/puzzle/puzzle_fixture.hpp"

namespace {

class PieceColorTest : public PuzzleFixture {};

TEST_F(PieceColorTest, TheRopeAndTheScissorHandlesTakeTheirColourAndTheRestKeepsItsMaterial) {
    Piece("Pieces/Rope", {0, 0, 0});  // authored red
    engine::SceneObject* scissor = Piece("Pieces/Scissor", {0, 0, -3});
    scissor->GetComponent<Scissor>()->color = InGameColors::Blue;
    Frames(1);
    auto tube = world.Find("Rope(Clone)/LeftHalf/LeftMesh")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(tube->GetSharedMaterial()->color, PieceColor::Of(InGameColors::Red));
    auto bobbin = world.Find("Rope(Clone)/LeftBobbin")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(bobbin->GetSharedMaterial()->name, "Wood");
    auto handle = world.Find("Scissor(Clone)/Handles/HandleLeft")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(handle->GetSharedMaterial()->color, PieceColor::Of(InGameColors::Blue));
    auto blade = world.Find("Scissor(Clone)/Blades/BladeLeft/Blade")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(blade->GetSharedMaterial()->name, "Steel");
}

TEST(PieceColorPalette, EveryColourIsDistinctAndNullIsGrey) {
    const InGameColors all[] = {InGameColors::Null, InGameColors::Blue, InGameColors::Green, InGameColors::Yellow,
                                InGameColors::Red};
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

}  // namespace
