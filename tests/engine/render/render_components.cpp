// The render components in scene files: every registered field reads, copies
// made by Instantiate keep them, and bad values are refused with the field named.
#include "engine/render/render_components.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/ribbon_trail.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

// Loads JSON scenes into a World and checks that the values, references and start-up effects of
// the render components come out as written. Registration has to come first, since the loader
// finds component types by name; then a document is loaded, objects are looked up by path and
// their components are read, in some tests after a few world steps. This scene serves both the
// field test and the Instantiate test, so a change to its paths or numbers affects both. Refused
// documents go through a separate helper that returns only the error text.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 40, "orthographic": true, "orthographicSize": 7,
                   "nearClipPlane": 0.1, "farClipPlane": 100, "backgroundColor": "#203040", "backgroundTopColor": "#405060", "depth": -1}]},
  {"name": "Rope", "children": [
    {"name": "Left",
     "components": [{"type": "MeshFilter", "mesh": {"shape": "Tube", "length": 2}},
                    {"type": "SkinnedMeshRenderer", "materials": ["RopeBlue"], "deformers": ["Rope/Left/Bend"]}],
     "children": [{"name": "Bend", "components": [
        {"type": "CurveDeformer", "factor": -0.8, "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]},
         "axis": [0, 0, 1], "direction": [0, 1, 0]}]}]},
    {"name": "CutParticle", "active": false,
     "components": [{"type": "ParticleEffect", "burst": 30, "shape": "Cone", "coneAngle": 15, "duration": 0.5,
                     "loop": false, "rate": 2, "startSpeed": 3, "startSize": 0.2, "startLifetime": 0.8,
                     "startColor": ["#ff0000", "#00ff00"], "gravity": [0, -9.8, 0], "radius": 0.1,
                     "playOnEnable": true, "maxParticles": 64}]}]},
  {"name": "Scissor",
   "components": [{"type": "Animator", "parameters": [{"name": "Cut", "type": "Bool"},
                                                      {"name": "Speed", "type": "Float", "defaultValue": 2}],
                   "bindings": [{"parameter": "Cut", "target": "Blade", "offRotation": [0, -20, 0],
                                 "onRotation": [0, 0, 0], "onPosition": [0, 0.1, 0], "speed": 8}]}],
   "children": [{"name": "Blade", "components": [
      {"type": "MeshFilter", "mesh": "Box"},
      {"type": "MeshRenderer", "materials": [{"color": "#c0c0c0", "rim": 0.5}], "colors": ["#0000ff"], "enabled": false}]}]}
]})";

class RenderComponentsTest : public ::testing::Test {
protected:
    // RopeBlue is registered after the clear, which would otherwise drop it. The shared scene
    // refers to it by name, and a name the registry does not know makes the load fail, as the
    // Velvet case further down shows.
    void SetUp() override {
        RegisterRenderComponents();
        Materials::Clear();
        Materials::Register("RopeBlue", Material{});
    }
    void TearDown() override { Materials::Clear(); }

    // The error of a scene with one object holding one component.
    std::string ErrorOf(const std::string& component) {
        // The component text is pasted in unchanged, so it must be a complete JSON object;
        // otherwise parse throws before the loader sees it.
        const nlohmann::json document = nlohmann::json::parse(
            R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}");
        // No file is written here: "level.json" is just the label that the loader puts at the
        // front of its messages.
        return LoadDocumentAsTemplates(world, document, "level.json").error;
    }

    testing_support::ScopedAssetsRoot assets{testing_support::MakeTempDir()};
    World world;
};

TEST_F(RenderComponentsTest, EveryFieldReadsFromASceneFile) {
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("scene.json", kScene)));

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object()->Name(), "Main Camera");
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.0f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 100.0f);
    // Each pair of hex digits is one channel over 255, so 20 gives 32/255, about 0.125. With six
    // digits there is no alpha pair, and alpha is 1.
    EXPECT_EQ(camera->BackgroundColor(), Color(0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1));
    EXPECT_EQ(camera->BackgroundTopColor(), Color(0x40 / 255.0f, 0x50 / 255.0f, 0x60 / 255.0f, 1));
    EXPECT_FLOAT_EQ(camera->Depth(), -1.0f);

    SceneObject* left = world.Find("Rope/Left");
    ASSERT_NE(left, nullptr);
    auto* skinned = left->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // Comparing addresses shows that the name resolved to the registered material itself and not
    // to an equal copy.
    EXPECT_EQ(skinned->GetSharedMaterial().get(), Materials::Get("RopeBlue").get());
    ASSERT_EQ(skinned->Deformers().size(), 1u);
    // The scene names an object path, "Rope/Left/Bend", and the loader turns it into a pointer to
    // the CurveDeformer on that object.
    CurveDeformer* bend = skinned->Deformers()[0];
    EXPECT_EQ(bend->Object()->Name(), "Bend");
    EXPECT_FLOAT_EQ(bend->Factor(), -0.8f);
    EXPECT_EQ(bend->GetCurve().KeyCount(), 2);
    EXPECT_EQ(bend->Direction(), glm::vec3(0, 1, 0));
    EXPECT_NEAR(left->GetComponent<MeshFilter>()->Bounds().Size().z, 2.0f, 1e-5f);
    // The straight tube reaches down to -0.05. The curve rises to 1 at its last key, which times
    // the factor -0.8 along +y moves that end by -0.8, so the lowest point is -0.85. No world step
    // has run yet.
    EXPECT_NEAR(skinned->RenderMesh()->Bounds().Min().y, -0.05f - 0.8f, 1e-4f);  // bent at load

    SceneObject* particle = world.Find("Rope")->GetTransform().Find("CutParticle")->Object();
    auto* effect = particle->GetComponent<ParticleEffect>();
    EXPECT_EQ(effect->burst, 30);
    EXPECT_EQ(effect->shape, ParticleShape::Cone);
    EXPECT_EQ(effect->startColor.size(), 2u);
    EXPECT_EQ(effect->gravity, glm::vec3(0, -9.8f, 0));
    EXPECT_EQ(effect->maxParticles, 64);
    // The object was loaded inactive, so playOnEnable has not started anything yet.
    EXPECT_TRUE(effect->Particles().empty());
    // Activation alone emits the burst. No time passes, so the rate of 2 adds nothing and the
    // count is exactly 30, under the limit of 64.
    particle->SetActive(true);
    EXPECT_EQ(effect->Particles().size(), 30u);

    SceneObject* scissor = world.Find("Scissor");
    auto* animator = scissor->GetComponent<Animator>();
    // Nothing has set Speed, so the value read is the defaultValue from the scene.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    auto* blade = scissor->GetTransform().Find("Blade")->Object()->GetComponent<MeshRenderer>();
    // The renderer is disabled, yet its colours entry has still been applied to the slot, as the
    // next checks show.
    EXPECT_FALSE(blade->Enabled());
    EXPECT_EQ(blade->GetSharedMaterial()->color, Color(0, 0, 1, 1));  // the renderer's own colour
    EXPECT_FLOAT_EQ(blade->GetSharedMaterial()->rim, 0.5f);           // over the inline material
    // One step lets the animator pose the blade. Cut is still false, so the binding's offRotation
    // applies.
    world.Step(1.0f / 60.0f);
    // An Euler angle may be read back as 340 instead of -20. DeltaAngle from 0 gives -20 for both,
    // so the check does not depend on which form comes out.
    EXPECT_NEAR(DeltaAngle(0, EulerFromQuat(blade->GetTransform().LocalRotation()).y), -20.0f, 1e-3f);
    animator->SetBool("Cut", true);
    // Ten steps last 1/6 s, and times the speed of 8 that is about 1.33, more than the full change
    // of 1, so the blade has arrived at onPosition.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    EXPECT_NEAR(blade->GetTransform().LocalPosition().y, 0.1f, 1e-5f);
}

// Binding weights are read by index, in the order of the bindings array: 0 is the Running loop, 1
// the Death hold and 2 the Death pulse. Reordering the array in the scene means renumbering the
// checks.
TEST_F(RenderComponentsTest, AnimatorModesAndPhasesReadFromASceneFile) {
    const char* scene = R"({"objects": [{"name": "Runner",
      "components": [{"type": "Animator",
        "parameters": [{"name": "Running", "type": "Trigger"}, {"name": "Death", "type": "Trigger"}],
        "bindings": [{"parameter": "Running", "mode": "Loop", "target": "LegR", "phase": 0.5, "speed": 3,
                      "onRotation": [30, 0, 0]},
                     {"parameter": "Death", "mode": "Hold", "onRotation": [-90, 0, 0], "speed": 0},
                     {"parameter": "Death", "mode": "Pulse", "target": "LegR", "onPosition": [0, 1, 0], "speed": 0}]}],
      "children": [{"name": "LegR"}]}]})";
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("runner.json", scene)));
    auto* animator = world.Find("Runner")->GetComponent<Animator>();
    animator->SetTrigger("Running");
    // The first step after the trigger shows the loop at its starting phase, with no time added:
    // phase 0.5 is the top of the swing, so the weight is 1. The second step moves it on, and the
    // weight drops.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(animator->CurrentMotion(), "Running");
    EXPECT_FLOAT_EQ(animator->BindingWeight(0), 1.0f) << "half a swing in";
    world.Step(1.0f / 60.0f);
    EXPECT_LT(animator->BindingWeight(0), 1.0f) << "and swinging";

    animator->SetTrigger("Death");
    // Both Death bindings have speed 0, which does not freeze them: within three steps the hold is
    // fully on and stays there, while the pulse has gone back to 0. The new trigger has also
    // replaced Running as the current motion.
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(animator->CurrentMotion(), "Death");
    EXPECT_EQ(animator->BindingWeight(1), 1.0f) << "held";
    EXPECT_EQ(animator->BindingWeight(2), 0.0f) << "a snip, over";
}

TEST_F(RenderComponentsTest, ARibbonTrailReadsFromASceneFileAndDrawsWhatItIsHanded) {
    const char* scene = R"({"objects": [{"name": "Trail", "components": [
      {"type": "RibbonTrail", "width": 0.5, "maxPoints": 48, "widthAtEnd": 0, "normal": [0, 0, -1],
       "materials": [{"color": "#ffd60a80"}]}]}]})";
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("trail.json", scene)));
    auto* trail = world.Find("Trail")->GetComponent<RibbonTrail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->width, 0.5f);
    EXPECT_EQ(trail->maxPoints, 48);
    EXPECT_FLOAT_EQ(trail->widthAtEnd, 0.0f);
    EXPECT_EQ(trail->normal, glm::vec3(0, 0, -1));
    EXPECT_NEAR(trail->GetSharedMaterial()->color.a, 128.0f / 255.0f, 1e-6f);
    // The points run along x and the ribbon's normal along z, so its width spreads along y.
    const glm::vec3 points[] = {{1, 0, 0}, {0, 0, 0}};
    trail->SetPoints(points);
    ASSERT_NE(trail->RenderMesh(), nullptr);
    // Each point gives two vertices, one on either side, so two points make 4. The end with width
    // 0 keeps its pair too.
    EXPECT_EQ(trail->RenderMesh()->VertexCount(), 4);
}

TEST_F(RenderComponentsTest, InstantiateKeepsMeshesSharedAndReferencesInsideTheCopy) {
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("scene.json", kScene)));
    SceneObject* rope = world.Find("Rope");
    SceneObject* copy = world.Instantiate(*rope);
    // Looked up below the copy's own transform, so the result cannot be the original Left.
    SceneObject* copy_left = copy->GetTransform().Find("Left")->Object();
    auto* original = world.Find("Rope/Left")->GetComponent<SkinnedMeshRenderer>();
    auto* copied = copy_left->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy_left->GetComponent<MeshFilter>()->SharedMesh().get(),
              world.Find("Rope/Left")->GetComponent<MeshFilter>()->SharedMesh().get());
    ASSERT_EQ(copied->Deformers().size(), 1u);
    // The reference has been moved over to the Bend inside the copy. Had it kept pointing at the
    // original's deformer, the SetFactor call below would bend the original rope instead.
    EXPECT_EQ(copied->Deformers()[0]->Object(), copy_left->GetTransform().Find("Bend")->Object());

    // Bending the copy leaves the original at its authored factor.
    copied->Deformers()[0]->SetFactor(0.5f);
    EXPECT_FLOAT_EQ(original->Deformers()[0]->Factor(), -0.8f);
    // The source mesh is shared, but each skinned renderer has its own bent mesh; with one between
    // them, two different factors could not both be shown.
    EXPECT_NE(copied->RenderMesh(), original->RenderMesh());
}

// Each message leads from the file to the object to the component's field, with an index for list
// entries, as in Animator.bindings[0].phase. The cases cover unknown names, unknown fields, wrong
// types and values out of range, such as maxPoints of 1 where 2 is the least.
TEST_F(RenderComponentsTest, BadValuesAreRefusedNamingTheFileObjectAndField) {
    struct Case {
        const char* component;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "MeshFilter", "mesh": "Teapot"})", "level.json: Thing: MeshFilter.mesh: no built-in mesh is named"},
        {R"({"type": "MeshRenderer", "materials": ["Velvet"]})",
         "level.json: Thing: MeshRenderer.materials[0]: no material is named \"Velvet\""},
        {R"({"type": "CurveDeformer", "curve": {"keys": [[0, 1]]}})", "level.json: Thing: CurveDeformer.curve: curve:"},
        {R"({"type": "ParticleEffect", "shape": "Cube"})",
         "level.json: Thing: ParticleEffect.shape: no ParticleShape is named \"Cube\""},
        {R"({"type": "Animator", "bindings": [{"parameter": "Cut", "blend": 2}]})",
         "level.json: Thing: Animator.bindings[0].blend: unknown field"},
        {R"({"type": "Animator", "bindings": [{"parameter": "Run", "mode": "Sway"}]})",
         "level.json: Thing: Animator.bindings[0].mode: no AnimatorBindingMode is named \"Sway\""},
        {R"({"type": "Animator", "bindings": [{"parameter": "Run", "mode": "Loop", "phase": "half"}]})",
         "level.json: Thing: Animator.bindings[0].phase: expected a number"},
        {R"({"type": "RibbonTrail", "maxPoints": 1})", "level.json: Thing: RibbonTrail.maxPoints: must be at least 2"},
        {R"({"type": "RibbonTrail", "width": -0.5})", "level.json: Thing: RibbonTrail.width: must not be below 0"},
        {R"({"type": "RibbonTrail", "normal": [0, 0, 0]})",
         "level.json: Thing: RibbonTrail.normal: needs a direction, not zero"},
        {R"({"type": "Camera", "fov": 60})", "level.json: Thing: Camera.fov: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string error = ErrorOf(c.component);
        // Searching backwards from position 0 can only match at the very start, so the error must
        // begin with the expected text, while whatever follows it is free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
