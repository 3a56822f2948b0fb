// A colour flash over an object and its children: every renderer's own material takes
// the flash's colour and gives off part of it at once, fades back to its own look over
// the flash's seconds, starts again from the full flash when flashed during a fade, and
// is at rest at once when its object is switched off. Renderers of other objects that
// share the material keep theirs.
#include "engine/render/color_flash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Flashes one object in a small world and reads the materials its renderers show as time is
// stepped. The fixture gives three renderers the same registered material: one on the flashed
// object, one on its child and one on an unrelated object. Each test calls Flash, advances the
// world in frames of a sixtieth of a second, and compares colour, emission and strength with the
// resting look. Expected values follow from the fixture's flash colour, its 0.4 seconds and its
// glow of 0.5.
constexpr float kFrame = 1.0f / 60.0f;

::testing::AssertionResult Near(const Color& got, const Color& want) {
    // The largest difference in any one channel decides, so a small error in one can't be averaged
    // away by the others.
    const float d = std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b),
                              std::fabs(got.a - want.a)});
    if (d < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") is not ("
                                         << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class ColorFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The material registry outlives a single test, so it is emptied here and again in
        // TearDown; each test then registers its own Paint.
        Materials::Clear();
        testing_support::SetUpTestWorld(world);
        Material paint;
        paint.color = {0.2f, 0.4f, 1.0f};
        paint.emission = {0.05f, 0.05f, 0.05f};
        shared = Materials::Register("Paint", paint);
        piece = world.CreateObject("Piece");
        top = Renderer("Top", piece);
        // The name passed to Renderer is used only when it has to create the object, so this child
        // is called Handle, not Part.
        part = Renderer("Part", world.CreateObject("Handle", &piece->GetTransform()));
        other = Renderer("Other", nullptr);
        flash = piece->AddComponent<ColorFlash>();
        flash->color = {1.0f, 0.1f, 0.0f};
        flash->seconds = 0.4f;
        flash->glow = 0.5f;
    }
    void TearDown() override { Materials::Clear(); }
    MeshRenderer* Renderer(const char* name, SceneObject* on) {
        SceneObject* object = on ? on : world.CreateObject(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(box);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        return renderer;
    }
    // Runs the nearest whole number of frames, 12 for 0.2 seconds. Adding 0.5 before the cast
    // keeps a quotient a hair under 12 from being cut to 11.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    static Color ColorOf(const MeshRenderer* r) { return r->GetSharedMaterial()->color; }
    static Color LightOf(const MeshRenderer* r) { return r->GetSharedMaterial()->emission; }

    World world;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
    std::shared_ptr<Material> shared;
    // These raw pointers refer to objects and components living in the world above, and are valid
    // only as long as it holds them.
    SceneObject* piece = nullptr;
    MeshRenderer* top = nullptr;
    MeshRenderer* part = nullptr;
    MeshRenderer* other = nullptr;
    ColorFlash* flash = nullptr;
};

TEST_F(ColorFlashTest, FlashesTheObjectAndItsChildrenAndFadesBackToTheirOwnLook) {
    flash->Flash();
    for (const MeshRenderer* r : {top, part}) {
        EXPECT_TRUE(Near(ColorOf(r), Color(1.0f, 0.1f, 0.0f)));
        // The emission is the flash colour times the glow: (1, 0.1, 0) * 0.5.
        EXPECT_TRUE(Near(LightOf(r), Color(0.5f, 0.05f, 0.0f)));
        EXPECT_TRUE(r->IsInstanced());
    }
    EXPECT_TRUE(Near(ColorOf(other), Color(0.2f, 0.4f, 1.0f))) << "another object's renderer flashed";
    EXPECT_TRUE(Near(shared->color, Color(0.2f, 0.4f, 1.0f))) << "the shared material changed";

    Seconds(0.2f);
    EXPECT_GT(flash->Strength(), 0.0f);
    // Half of the 0.4 seconds is over, so a linear fade would stand at 0.5; an eased one is
    // already below it.
    EXPECT_LT(flash->Strength(), 0.5f) << "the fade eases out";
    EXPECT_GT(ColorOf(top).r, 0.2f);
    EXPECT_LT(ColorOf(top).r, 1.0f);

    // Brings the total to 0.45 seconds, a little past the end of the fade.
    Seconds(0.25f);
    EXPECT_EQ(flash->Strength(), 0.0f);
    for (const MeshRenderer* r : {top, part}) {
        EXPECT_TRUE(Near(ColorOf(r), Color(0.2f, 0.4f, 1.0f)));
        EXPECT_TRUE(Near(LightOf(r), Color(0.05f, 0.05f, 0.05f)));
    }
}

TEST_F(ColorFlashTest, AFlashDuringAFadeStartsAgainAndRestsAtTheLookBeforeTheFirst) {
    flash->Flash();
    Seconds(0.1f);
    flash->Flash();
    EXPECT_EQ(flash->Strength(), 1.0f);
    EXPECT_TRUE(Near(ColorOf(top), Color(1.0f, 0.1f, 0.0f)));
    // Now 0.4 seconds after the first flash but only 0.3 after the second, so strength must
    // remain.
    Seconds(0.3f);
    EXPECT_GT(flash->Strength(), 0.0f) << "the first flash's fade ended the second";
    Seconds(0.2f);
    // Had the second flash taken the half-faded colour as the look to return to, this would rest
    // on a tinted colour.
    EXPECT_TRUE(Near(ColorOf(top), Color(0.2f, 0.4f, 1.0f)));
    EXPECT_TRUE(Near(LightOf(part), Color(0.05f, 0.05f, 0.05f)));
}

TEST_F(ColorFlashTest, SwitchedOffMidFlashItIsAtRestAtOnce) {
    flash->Flash();
    Seconds(0.1f);
    piece->SetActive(false);
    // No step runs between switching off and these checks, so the reset has to happen within
    // SetActive itself.
    EXPECT_EQ(flash->Strength(), 0.0f);
    EXPECT_TRUE(Near(ColorOf(top), Color(0.2f, 0.4f, 1.0f)));
    piece->SetActive(true);
    Seconds(0.5f);
    EXPECT_TRUE(Near(ColorOf(part), Color(0.2f, 0.4f, 1.0f))) << "the fade came back with the object";
}

}  // namespace
