// SceneDrawList: which renderers the camera draws and with what look, the
// drawing order of see-through ones, and particles as squares facing the camera.
#include "engine/render/scene_draw_list.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

using namespace engine;

namespace {

// One world with one camera, and one list that tests may build more than once. The material table
// is shared by the whole process, so it is emptied on both sides of each test to keep a registered
// look from reaching the next one.
class SceneDrawListTest : public ::testing::Test {
protected:
    SceneDrawListTest() {
        SceneObject* eye = world.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 11, -8.5f});
        eye->GetTransform().SetEulerAngles({50, 0, 0});
        camera = eye->AddComponent<Camera>();
    }
    void SetUp() override { Materials::Clear(); }
    void TearDown() override { Materials::Clear(); }

    // Makes an object that would be drawn as it stands; a test then takes away the one thing it is
    // about. Each renderer gets a material of its own, so a colour given to one does not show on
    // another, while the box mesh is common to them all.
    template <class R = MeshRenderer> R* MakeRenderer(const char* name, glm::vec3 position, Color color = Color::White()) {
        SceneObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(box);
        R* renderer = object->AddComponent<R>();
        Material look;
        look.color = color;
        renderer->SetSharedMaterial(std::make_shared<Material>(look));
        return renderer;
    }
    // Reduces draws to their renderers in drawing order, so one comparison checks both who is
    // drawn and when.
    std::vector<const MeshRenderer*> Renderers(const std::vector<MeshDraw>& draws) {
        std::vector<const MeshRenderer*> out;
        for (const MeshDraw& d : draws) out.push_back(d.renderer);
        return out;
    }

    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
    SceneDrawList list;
};

// Each object but the first lacks a single condition, so a failure names the rule that was lost.
TEST_F(SceneDrawListTest, OnlyEnabledRenderersOnActiveObjectsWithAMeshAreDrawn) {
    MeshRenderer* shown = MakeRenderer("Shown", {0, 0, 0});
    MakeRenderer("Disabled", {0, 0, 0})->SetEnabled(false);
    MakeRenderer("Inactive", {0, 0, 0})->Object()->SetActive(false);
    MakeRenderer("NoMesh", {0, 0, 0})->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    // A mesh that exists but holds no vertices is a different case from the null one above, and is
    // left out just the same.
    MakeRenderer("EmptyMesh", {0, 0, 0})->GetComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>());
    SceneObject* parent = world.CreateObject("Parent");
    // The child is itself active and enabled. Only the parent switched off below hides it, so the
    // list must go by the state of the whole chain.
    MakeRenderer("UnderInactive", {0, 0, 0})->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    list.Build(world, *camera);
    EXPECT_EQ(Renderers(list.Opaque()), std::vector<const MeshRenderer*>{shown});
    EXPECT_TRUE(list.Transparent().empty());
}

TEST_F(SceneDrawListTest, ADrawCarriesTheObjectsMatrixAndItsFirstMaterial) {
    Material wood;
    wood.color = {0.69f, 0.48f, 0.27f, 1};
    wood.emission = {0.1f, 0, 0, 1};
    wood.rim = 0.2f;
    MeshRenderer* bobbin = MakeRenderer("Bobbin", {1.5f, 0, 2});
    // This replaces the material the helper gave it. Its alpha is 1, which puts the draw in the
    // opaque list.
    bobbin->SetSharedMaterial(Materials::Register("Wood", wood));
    // An uneven scale makes the matrix more than a translation, so a draw that carried only the
    // position would fail.
    bobbin->GetTransform().SetLocalScale({2, 1, 1});
    MeshRenderer* plain = MakeRenderer("Plain", {0, 0, 0});
    plain->SetSharedMaterials({});  // no materials: the default white
    list.Build(world, *camera);
    ASSERT_EQ(list.Opaque().size(), 2u);
    // The opaque draws are expected in the order their objects were created, the bobbin before the
    // plain one.
    const MeshDraw& draw = list.Opaque()[0];
    EXPECT_EQ(draw.mesh, box.get());
    EXPECT_EQ(draw.model, bobbin->GetTransform().LocalToWorldMatrix());
    EXPECT_EQ(draw.color, wood.color);
    EXPECT_EQ(draw.emission, wood.emission);
    EXPECT_FLOAT_EQ(draw.rim, 0.2f);
    // The depth is taken at the object's position, in the same measure the camera gives for that
    // point.
    EXPECT_NEAR(draw.viewDepth, camera->WorldToScreenPoint({1.5f, 0, 2}).z, 1e-4f);
    EXPECT_EQ(list.Opaque()[1].color, Color::White());
}

TEST_F(SceneDrawListTest, ABentRopeIsDrawnWithItsBentMesh) {
    SceneObject* rope = world.CreateObject("Rope");
    rope->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(MakeTube(0.07f, 1.5f)));
    auto* deformer = rope->AddComponent<CurveDeformer>();
    auto* renderer = rope->AddComponent<SkinnedMeshRenderer>();
    // Any factor other than zero makes the renderer swap the shared tube for its bent copy, and
    // the draw must point at that copy.
    deformer->SetFactor(0.9f);
    list.Build(world, *camera);
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].mesh, renderer->RenderMesh());
    EXPECT_NE(list.Opaque()[0].mesh, renderer->SourceMesh());
}

// An alpha below 1 sends a mesh to the see-through list, which is blended back to front. The
// objects are created near, far, middle, so neither creation order nor its reverse gives the
// expected result, and the most transparent one belongs in the middle.
TEST_F(SceneDrawListTest, SeeThroughMeshesComeAfterTheRestFarthestFirst) {
    MeshRenderer* near = MakeRenderer("Near", {0, 0, -3}, {1, 1, 1, 0.5f});
    MeshRenderer* solid = MakeRenderer("Solid", {0, 0, 0});
    MeshRenderer* far = MakeRenderer("Far", {0, 0, 6}, {1, 1, 1, 0.5f});
    MeshRenderer* middle = MakeRenderer("Middle", {0, 0, 1}, {1, 1, 1, 0.2f});
    list.Build(world, *camera);
    EXPECT_EQ(Renderers(list.Opaque()), std::vector<const MeshRenderer*>{solid});
    EXPECT_EQ(Renderers(list.Transparent()), (std::vector<const MeshRenderer*>{far, middle, near}));
}

TEST_F(SceneDrawListTest, ParticlesAreSquaresFacingTheCamera) {
    SceneObject* burst = world.CreateObject("CutBurst");
    // The effect is set up while its object is inactive, because activating it fires the burst
    // with whatever values it has by then. No world step is needed before the particles can be
    // drawn.
    burst->SetActive(false);
    auto* effect = burst->AddComponent<ParticleEffect>();
    effect->burst = 5;
    effect->startSize = 0.2f;
    effect->startSpeed = 0.0f;
    effect->startColor = {Color{1, 0, 0, 1}};
    burst->SetActive(true);
    list.Build(world, *camera);

    ASSERT_EQ(list.ParticleCount(), 5);
    // Each square is two triangles, so 5 particles need 30 indices but only 20 vertices.
    ASSERT_EQ(list.ParticleIndices().size(), 30u);
    const glm::vec3 forward = camera->GetTransform().Forward();
    for (int p = 0; p < 5; ++p) {
        // A particle's four corners lie together, so particle p starts at vertex 4 * p.
        const ParticleVertex* v = &list.ParticleVertices()[static_cast<std::size_t>(p) * 4];
        const glm::vec3 a = v[0].position, b = v[1].position, c = v[2].position;
        EXPECT_NEAR(glm::length(b - a), 0.2f, 1e-5f);
        EXPECT_NEAR(glm::length(c - b), 0.2f, 1e-5f);
        EXPECT_NEAR(glm::dot(b - a, forward), 0.0f, 1e-5f) << "the square lies across the view";
        EXPECT_NEAR(glm::dot(c - b, forward), 0.0f, 1e-5f);
        // Clockwise as the camera sees it, the front-face winding: cross(b - a, c - a) points back at the camera.
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), forward), 0.0f);
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the square,
        // which must be the particle's own position.
        const glm::vec3 centre = (v[0].position + v[2].position) * 0.5f;
        EXPECT_NEAR(glm::length(centre - effect->Particles()[static_cast<std::size_t>(p)].position), 0.0f, 1e-5f);
        EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    }

    effect->SetEnabled(false);
    // Building again starts afresh: the five squares of the first build must not linger.
    list.Build(world, *camera);
    EXPECT_EQ(list.ParticleCount(), 0);
}

// Life is a fraction of the whole. The particle is solid up to 0.7, then fades in a straight line
// to nothing at 1: at 0.85 the remaining 0.15 of the last 0.3 gives 0.5. Past the end the fade
// stays at 0 and does not go negative.
TEST_F(SceneDrawListTest, ParticlesFadeOverTheLastPartOfTheirLife) {
    struct Case {
        float life;
        float fade;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.7f, 1.0f}, Case{0.85f, 0.5f}, Case{1.0f, 0.0f},
                          Case{1.2f, 0.0f}})
        EXPECT_NEAR(SceneDrawList::ParticleFade(c.life), c.fade, 1e-5f) << c.life;
}

}  // namespace
