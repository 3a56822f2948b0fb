// ContactShadow: the ellipse lies on the ground under its object wherever the object goes,
// turns and scales with it, widens and fades as it rises, and is gone with it.
#include "engine/render/contact_shadow.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene_draw_list.hpp"

using namespace engine;

namespace {

// The checks do not stop at the first axis that is off, so one failure shows every wrong
// component. The tolerance takes up the rounding left by rotations.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class ContactShadowTest : public ::testing::Test {
protected:
    // The expected numbers below come from these settings: an ellipse 1 across and 2 along, ground
    // at -0.1, alpha 0.6 at rest, nothing left 2 units up, and half as wide again at that height.
    ContactShadowTest() {
        SceneObject* eye = world.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 10.5f, -8.2f});
        eye->GetTransform().SetEulerAngles({52, 0, 0});
        camera = eye->AddComponent<Camera>();
        piece = world.CreateObject("Scissor");
        shadow = piece->AddComponent<ContactShadow>();
        shadow->size = {1.0f, 2.0f};
        shadow->ground = -0.1f;
        shadow->opacity = 0.6f;
        shadow->fadeHeight = 2.0f;
        shadow->spread = 0.5f;
    }

    // The centre of each shadow drawn, from the draw list's squares.
    std::vector<glm::vec3> DrawnCentres() {
        // The list is built anew on each call, so a test can move or disable things and ask again
        // without carrying over earlier shadows.
        list.Build(world, *camera);
        std::vector<glm::vec3> out;
        for (int s = 0; s < list.ShadowCount(); ++s) {
            const ShadowVertex* v = &list.ShadowVertices()[static_cast<std::size_t>(s) * 4];
            // Each shadow takes four vertices in a row, so shadow 1 starts at vertex 4. Vertices 0
            // and 2 are opposite corners, and their midpoint is the centre; two neighbouring
            // corners would give the middle of an edge.
            out.push_back((v[0].position + v[2].position) * 0.5f);
        }
        return out;
    }

    World world;
    Camera* camera = nullptr;
    SceneObject* piece = nullptr;
    ContactShadow* shadow = nullptr;
    SceneDrawList list;
};

TEST_F(ContactShadowTest, TheShadowFollowsAPieceAcrossTheBoardJustAboveTheGround) {
    // The pieces here stand at y 0 while the ground is at -0.1, so a shadow that took its height
    // from the piece would fail.
    const float lifted = -0.1f + ContactShadow::kLift;
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(1.5f, 0, 2), glm::vec3(-2.2f, 0, -3)}) {
        piece->GetTransform().SetPosition(at);
        const std::vector<glm::vec3> centres = DrawnCentres();
        // This has to stop the test, since the next line reads the first centre.
        ASSERT_EQ(centres.size(), 1u);
        ExpectNear(centres[0], {at.x, lifted, at.z}, "under the piece");
    }
    // Sliding along a frame at a time, as a tapped scissor does.
    for (int frame = 1; frame <= 5; ++frame) {
        piece->GetTransform().SetPosition({0, 0, 0.15f * static_cast<float>(frame)});
        // With no shadow drawn, at(0) throws and the test fails instead of reading past an empty
        // vector.
        ExpectNear(DrawnCentres().at(0), {0, lifted, 0.15f * static_cast<float>(frame)}, "mid-slide");
    }
}

TEST_F(ContactShadowTest, TheEllipseTurnsAndScalesWithThePieceAndKeepsItsOffsetUnderIt) {
    shadow->offset = {0.0f, 0.5f};
    piece->GetTransform().SetPosition({1, -0.1f, 1});  // resting on the ground: no spread
    piece->GetTransform().SetEulerAngles({0, 90, 0});  // its forward now points along +x
    piece->GetTransform().SetLocalScale({2, 1, 2});
    const ContactShadow::Patch patch = shadow->Shape();
    // The offset's second number runs along the piece's forward: 0.5 doubled by the scale is 1,
    // and forward is +x, so the centre goes from x 1 to x 2 while z stays 1.
    ExpectNear(patch.centre, {1 + 2 * 0.5f, -0.1f + ContactShadow::kLift, 1}, "the offset, turned and scaled");
    EXPECT_NEAR(glm::length(patch.halfWidth), 1.0f, 1e-4f);  // 0.5 of 1 across, doubled
    EXPECT_NEAR(glm::length(patch.halfDepth), 2.0f, 1e-4f);  // 0.5 of 2 along, doubled
    ExpectNear(glm::normalize(patch.halfDepth), {1, 0, 0}, "its length along the piece's forward");
    EXPECT_FLOAT_EQ(patch.halfWidth.y, 0.0f);

    // Tipped over (a spinning scissor), the ellipse stays flat on the ground.
    piece->GetTransform().SetEulerAngles({30, 0, 0});
    // Back to scale 1, so that only the tilt can shorten the ellipse.
    piece->GetTransform().SetLocalScale({1, 1, 1});
    const ContactShadow::Patch tipped = shadow->Shape();
    EXPECT_FLOAT_EQ(tipped.halfDepth.y, 0.0f);
    // The half length of 1 is laid flat on the ground, not turned and kept at full length: tipped
    // by 30 degrees it covers cos 30, about 0.866.
    EXPECT_NEAR(glm::length(tipped.halfDepth), std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(tipped.centre.y, -0.1f + ContactShadow::kLift, 1e-5f);
}

TEST_F(ContactShadowTest, RisingWidensAndFadesTheShadowUntilItIsGone) {
    struct Case {
        float y;         // the piece's height in the world (the ground is at -0.1)
        float alpha;     // the shadow's darkness
        float halfWidth; // half its width
    };
    // Risen h of 2 world units: alpha 0.6 * (1 - h/2), width 1 * (1 + 0.5 * h/2).
    const Case cases[] = {{-0.1f, 0.6f, 0.5f}, {-0.5f, 0.6f, 0.5f}, {0.9f, 0.3f, 0.625f},
                          {1.4f, 0.15f, 0.6875f}, {1.9f, 0.0f, 0.75f}, {5.0f, 0.0f, 0.75f}};
    for (const Case& c : cases) {
        piece->GetTransform().SetPosition({0, c.y, 0});
        const ContactShadow::Patch patch = shadow->Shape();
        EXPECT_NEAR(patch.alpha, c.alpha, 1e-5f) << "at height " << c.y;
        EXPECT_NEAR(glm::length(patch.halfWidth), c.halfWidth, 1e-5f) << "at height " << c.y;
        EXPECT_NEAR(patch.centre.y, -0.1f + ContactShadow::kLift, 1e-5f) << "still on the ground at " << c.y;
        list.Build(world, *camera);
        // A shadow faded to nothing is left out of the list altogether, not drawn with alpha 0.
        EXPECT_EQ(list.ShadowCount(), c.alpha > 0.0f ? 1 : 0) << "at height " << c.y;
        if (list.ShadowCount() == 1) {
            EXPECT_NEAR(list.ShadowVertices()[0].color.w, c.alpha, 1e-5f);
        }
    }
}

TEST_F(ContactShadowTest, TheShadowGoesWhenThePieceGoes) {
    // The child keeps the component's default settings, as only the number of shadows matters
    // here. Being parented to the piece, it shows what reaches the parts as well.
    SceneObject* child = world.CreateObject("Bobbin");
    child->GetTransform().SetParent(&piece->GetTransform());
    child->AddComponent<ContactShadow>();
    EXPECT_EQ(DrawnCentres().size(), 2u);

    // Disabling the component hides this shadow alone; the child's is the one still counted.
    shadow->SetEnabled(false);
    EXPECT_EQ(DrawnCentres().size(), 1u) << "a disabled shadow is not drawn";
    shadow->SetEnabled(true);
    piece->SetActive(false);
    EXPECT_TRUE(DrawnCentres().empty()) << "an inactive piece casts no shadow, nor do its parts";
    piece->SetActive(true);
    world.Destroy(piece);
    // The count is taken after a step, so the test asks for the shadows to be gone by then, not at
    // the moment of the Destroy call.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(DrawnCentres().empty()) << "a destroyed piece leaves no shadow behind";
}

TEST_F(ContactShadowTest, EachShadowIsASquareAroundItsEllipseWithItsCornersMarked) {
    // Resting on the ground, the piece gives an unspread ellipse with half sizes 0.5 along x and 1
    // along z.
    piece->GetTransform().SetPosition({2, -0.1f, 1});
    list.Build(world, *camera);
    ASSERT_EQ(list.ShadowCount(), 1);
    ASSERT_EQ(list.ShadowIndices().size(), 6u);
    const ShadowVertex* v = list.ShadowVertices().data();
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 fromCentre = v[i].position - glm::vec3(2, -0.1f + ContactShadow::kLift, 1);
        // Each corner mark is -1 or 1 on both axes and scales the half size: a mark of -1 in x
        // puts the vertex at 2 - 0.5 = 1.5. The marks must agree with the positions in sign, or
        // the ellipse would be mirrored in its square.
        EXPECT_NEAR(fromCentre.x, 0.5f * v[i].corner.x, 1e-4f);
        EXPECT_NEAR(fromCentre.z, 1.0f * v[i].corner.y, 1e-4f);
        EXPECT_FLOAT_EQ(std::abs(v[i].corner.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(v[i].corner.y), 1.0f);
    }
}

}  // namespace
