// The rope half's renderer: draws the shared tube until a deformer bends it,
// then its own bent copy, rebuilt only when something changed.
#include "engine/render/skinned_mesh_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_filter.hpp"

using namespace engine;

namespace {

// One object with a tube and two deformers: cut pushes along x, its default direction, and wobble
// along y, so each one's share can be read from its own axis.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        half = world.CreateObject("LeftHalf");
        half->AddComponent<MeshFilter>()->SetSharedMesh(tube);
        cut = half->AddComponent<CurveDeformer>();
        wobble = half->AddComponent<CurveDeformer>();
        wobble->SetDirection({0, 1, 0});
        renderer = half->AddComponent<SkinnedMeshRenderer>();
    }

    World world;
    std::shared_ptr<Mesh> tube = std::make_shared<Mesh>(MakeTube(0.05f, 2.0f, 6, 8));
    SceneObject* half = nullptr;
    CurveDeformer* cut = nullptr;
    CurveDeformer* wobble = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(SkinnedMeshRendererTest, StraightItDrawsTheSharedMeshItself) {
    EXPECT_EQ(renderer->RenderMesh(), tube.get());
    cut->SetFactor(0.5f);
    EXPECT_NE(renderer->RenderMesh(), tube.get());
    // Back at zero the shared mesh itself is returned, not a copy that happens to be straight.
    cut->SetFactor(0.0f);
    EXPECT_EQ(renderer->RenderMesh(), tube.get());
}

TEST_F(SkinnedMeshRendererTest, BothDeformersOnTheObjectBendTheCopy) {
    cut->SetFactor(0.5f);
    wobble->SetFactor(-0.25f);
    const Mesh* bent = renderer->RenderMesh();
    ASSERT_NE(bent, nullptr);
    const int last = tube->VertexCount() - 1;  // on the end cap, t = 1
    // The bend grows towards the far end, where a vertex moves by the full factor: 0.5 in x from
    // one deformer and -0.25 in y from the other.
    const glm::vec3 moved = bent->Positions()[last] - tube->Positions()[last];
    EXPECT_NEAR(moved.x, 0.5f, 1e-5f);
    EXPECT_NEAR(moved.y, -0.25f, 1e-5f);
    EXPECT_TRUE(tube->Positions() != bent->Positions());  // the shared tube is untouched
    // The tube is built again from the same arguments as a clean reference, since comparing it
    // with itself would prove nothing.
    EXPECT_EQ(tube->Positions(), MakeTube(0.05f, 2.0f, 6, 8).Positions());

    wobble->SetEnabled(false);  // a disabled deformer does not bend
    EXPECT_NEAR(renderer->RenderMesh()->Positions()[last].y, tube->Positions()[last].y, 1e-6f);
}

TEST_F(SkinnedMeshRendererTest, RebuildsOnlyWhenAFactorChanges) {
    cut->SetFactor(0.3f);
    const std::uint64_t first = renderer->RenderMesh()->Version();
    EXPECT_EQ(renderer->RenderMesh()->Version(), first);
    // What counts is the value, not the call: writing an equal factor must leave the version
    // alone.
    cut->SetFactor(0.3f);  // a tween writing the same value again
    EXPECT_EQ(renderer->RenderMesh()->Version(), first);
    cut->SetFactor(0.31f);
    EXPECT_NE(renderer->RenderMesh()->Version(), first);
    // The bounds follow each rebuild. The end cap shifts by the whole factor, so the largest x
    // grows by 0.31.
    EXPECT_NEAR(renderer->RenderMesh()->Bounds().Max().x, tube->Bounds().Max().x + 0.31f, 1e-5f);
}

TEST_F(SkinnedMeshRendererTest, ListedDeformersOnOtherObjectsReplaceTheOwnOnes) {
    SceneObject* holder = world.CreateObject("Deformer", &half->GetTransform());
    CurveDeformer* listed = holder->AddComponent<CurveDeformer>();
    // A list given by hand replaces the search on the renderer's own object and does not add to
    // it.
    renderer->SetDeformers({listed});
    cut->SetFactor(0.9f);  // not listed: ignored
    EXPECT_EQ(renderer->RenderMesh(), tube.get());
    listed->SetFactor(-0.4f);
    const int last = tube->VertexCount() - 1;
    EXPECT_NEAR(renderer->RenderMesh()->Positions()[last].x - tube->Positions()[last].x, -0.4f, 1e-5f);

    // The list still names the destroyed deformer, so the renderer must notice that it is gone
    // instead of reading it, and fall back to the shared tube.
    world.DestroyImmediate(holder);  // a destroyed deformer stops bending
    EXPECT_EQ(renderer->RenderMesh(), tube.get());
}

TEST_F(SkinnedMeshRendererTest, WorldBoundsFollowTheBendAndTheTransform) {
    half->GetTransform().SetPosition({10, 0, 0});
    cut->SetFactor(1.0f);
    const Bounds bounds = renderer->Bounds();
    // The object's x of 10, the tube's radius of 0.05 and a full bend of 1 make 11.05. The bend
    // only pushes sideways, so the tube still spans z 0 to 2.
    EXPECT_NEAR(bounds.Max().x, 10.0f + 0.05f + 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.Min().z, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.Max().z, 2.0f, 1e-5f);
}

}  // namespace
