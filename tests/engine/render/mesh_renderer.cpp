// Mesh renderers and their materials: shared until a renderer asks for its
// own, per-renderer colours, world bounds.
#include "engine/render/mesh_renderer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_filter.hpp"

using namespace engine;

namespace {

// Checks which Material object a renderer's slot points at, and what a write to it reaches.
// SetSharedMaterial puts a registered material in the slot, where other renderers may hold it too;
// GetMaterial swaps in a private copy, and GetSharedMaterial then returns that copy. Most checks
// therefore compare addresses, not values. The last test leaves materials aside and follows the
// mesh from the filter through the transform to the world bounds.
Material Paint(Color color, float rim = 0.0f) {
    Material m;
    m.color = color;
    m.rim = rim;
    return m;
}

class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Materials::Clear(); }
    void TearDown() override { Materials::Clear(); }

    // Gives each renderer an object of its own but the same box mesh. The caller gets a plain
    // pointer to a component of an object in world, so it must not be used after world is gone.
    MeshRenderer* MakeRenderer(const char* name) {
        SceneObject* object = world.CreateObject(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(box);
        return object->AddComponent<MeshRenderer>();
    }

    World world;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(MakeBox({2, 2, 2}));
};

TEST_F(MeshRendererTest, SharedMaterialChangesShowOnEveryRenderer) {
    auto metal = Materials::Register("Metal", Paint({0.5f, 0.5f, 0.5f, 1}));
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    a->SetSharedMaterial(metal);
    b->SetSharedMaterial(metal);
    // Written after both slots were filled: the change shows through b only because the slots hold
    // this very object and took no copy.
    metal->rim = 0.7f;
    EXPECT_EQ(a->GetSharedMaterial().get(), metal.get());
    EXPECT_FLOAT_EQ(b->GetSharedMaterial()->rim, 0.7f);
    EXPECT_FALSE(a->IsInstanced());
}

TEST_F(MeshRendererTest, TheInstanceIsCopiedOnFirstUseAndChangesOnlyItsRenderer) {
    auto metal = Materials::Register("Metal", Paint({0.5f, 0.5f, 0.5f, 1}, 0.2f));
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    a->SetSharedMaterial(metal);
    b->SetSharedMaterial(metal);

    // This getter changes the renderer: the copy it makes replaces the shared material in the
    // slot. Code that only wants to read should call GetSharedMaterial, which leaves the slot
    // shared.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, metal.get());
    EXPECT_TRUE(a->IsInstanced());
    // Paint sets no name, so the "Metal" part comes from Register.
    EXPECT_EQ(own->name, "Metal (Instance)");
    EXPECT_FLOAT_EQ(own->rim, 0.2f);  // starts as a copy
    own->color = Color(1, 0, 0, 1);

    EXPECT_EQ(a->GetMaterial(), own);  // the same instance on later calls
    EXPECT_EQ(a->GetSharedMaterial().get(), own);  // and it is what the renderer draws
    EXPECT_EQ(metal->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b->GetSharedMaterial().get(), metal.get());

    // Giving the slot a shared material again drops the instance; the next one
    // is a fresh copy of the shared material.
    const std::shared_ptr<Material> dropped = a->GetSharedMaterial();
    a->SetSharedMaterial(metal);
    EXPECT_FALSE(a->IsInstanced());
    Material* fresh = a->GetMaterial();
    // The dropped pointer keeps the earlier instance alive up to here. Without it the new copy
    // could be allocated at the freed address, and comparing the two pointers would prove nothing.
    EXPECT_NE(fresh, dropped.get());
    EXPECT_EQ(fresh->color, metal->color);
}

TEST_F(MeshRendererTest, ARendererWithoutMaterialsDrawsWithTheDefault) {
    MeshRenderer* r = MakeRenderer("Plain");
    EXPECT_EQ(r->MaterialCount(), 0);
    EXPECT_EQ(r->GetSharedMaterial().get(), Materials::Default().get());
    EXPECT_EQ(r->GetSharedMaterial(1), nullptr);
    EXPECT_EQ(r->GetMaterial(1), nullptr);
    // An empty renderer reports no materials, yet slot 0 falls back to the default. Asking for an
    // instance copies that default into a real slot, so the count goes from 0 to 1 and the green
    // stays off the default that other renderers draw with.
    r->GetMaterial()->color = Color(0, 1, 0, 1);
    EXPECT_EQ(r->MaterialCount(), 1);
    EXPECT_EQ(Materials::Default()->color, Color::White());
}

TEST_F(MeshRendererTest, PerRendererColoursTintOnlyTheirSlots) {
    auto metal = Materials::Register("Metal", Material{});
    auto paint = Materials::Register("Paint", Material{});
    SceneObject* object = world.CreateObject("Scissor");
    object->SetActive(false);  // fields first, then Awake, as a scene load does
    auto* r = object->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({metal, paint});
    // The colours field is scene data; set it the way the loader does, through the registry.
    ComponentRegistry::Shared().Register<MeshRenderer>("MeshRenderer");
    const FieldInfo* colors = ComponentRegistry::Shared().Find<MeshRenderer>()->record.FindField("colors");
    ASSERT_NE(colors, nullptr);
    ReadContext context;
    // Entries match slots by position: null leaves slot 0 on its shared material, and the red
    // makes slot 1 take an instance, so the registered Paint stays white.
    ASSERT_TRUE(ReadField(*colors, r, nlohmann::json::parse(R"([null, "#ff0000"])"), context)) << context.Message();
    object->SetActive(true);

    EXPECT_FALSE(r->IsInstanced(0));
    EXPECT_EQ(r->GetSharedMaterial(0).get(), metal.get());
    EXPECT_TRUE(r->IsInstanced(1));
    EXPECT_EQ(r->GetSharedMaterial(1)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(paint->color, Color::White());
}

TEST_F(MeshRendererTest, WorldBoundsAreTheMeshBoundsMovedByTheTransform) {
    MeshRenderer* r = MakeRenderer("Box");
    r->GetTransform().SetPosition({5, 0, 0});
    r->GetTransform().SetLocalScale({1, 3, 1});
    // The box is 2 wide, so its half-size is 1 on each axis. The scale of 3 makes the y extent 3,
    // x stays 1, and the centre moves to x = 5.
    const Bounds bounds = r->Bounds();
    EXPECT_NEAR(bounds.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 3.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f);

    r->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    // Without a mesh the bounds shrink to a point at the object's position, so callers still get a
    // usable centre.
    EXPECT_EQ(r->Bounds().center, glm::vec3(5, 0, 0));
    EXPECT_EQ(r->Bounds().extents, glm::vec3(0));
}

}  // namespace
