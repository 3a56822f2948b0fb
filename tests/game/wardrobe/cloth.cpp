// Cloth: what an item takes off by default, its Id, and showing and hiding it with
// the bare-body part it covers and the skin it takes from the wearer.
#include "game/wardrobe/cloth.hpp"

#include <gtest/gtest.h>

#include "tests/game/wardrobe/wardrobe_test_support.hpp"
#include "tests/support/param_names.hpp"

namespace {

using wardrobe_testing::Names;
using wardrobe_testing::WardrobeWorld;

// ---------------------------------------------------------------- Init

struct InitCase {
    const char* what;
    BodyPart part;
    // Empty means nothing was authored, so `removes` holds the default of `part`. With an entry in
    // it, that same entry must come back.
    std::vector<BodyPart> authored;
    const char* removes;
};
// googletest calls this for a failing case; without it the struct would be printed as raw bytes.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.what; }

class ClothInitTest : public WardrobeWorld, public ::testing::WithParamInterface<InitCase> {};

TEST_P(ClothInitTest, AnItemWithoutARemovalListTakesTheDefaultOfItsPartAndAnAuthoredOneStays) {
    const InitCase& c = GetParam();
    // Made inactive, so the list can be filled before the first Init reads it.
    Cloth* item = MakeItem("Item", c.part, nullptr, false);
    item->RemoveBodyParts = c.authored;
    item->Object()->SetActive(true);  // Init runs as it wakes
    EXPECT_EQ(Names(item->RemoveBodyParts), c.removes);
    // By now the list is filled, so this Init must treat it as authored. For Special, adding the
    // default again would give twelve entries instead of six.
    item->Init();
    EXPECT_EQ(Names(item->RemoveBodyParts), c.removes) << "a second Init changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ClothInitTest,
    ::testing::Values(InitCase{"Special clears all but the cape", BodyPart::Special, {}, "Hat Face Body Legs Feet Special"},
                      InitCase{"Legs clear only a costume", BodyPart::Legs, {}, "Special"},
                      InitCase{"Hat clears only a costume", BodyPart::Hat, {}, "Special"},
                      InitCase{"An authored cape alone stays", BodyPart::Special, {BodyPart::Cape}, "Cape"}),
    testing_support::NamedByWhat());

TEST_F(WardrobeWorld, AnEmptyIdBecomesTheObjectsNameOnceAndAnAuthoredIdStays) {
    Cloth* named = MakeItem("TopHat", BodyPart::Hat);
    EXPECT_EQ(named->Id, "TopHat");
    // The Id was taken from the name when it was still empty. Copying the name at each Init would
    // turn it into "Renamed" here.
    named->Object()->SetName("Renamed");
    named->Init();
    EXPECT_EQ(named->Id, "TopHat");

    // Inactive, so the Id is set before any Init has filled it from the name.
    Cloth* authored = MakeItem("Crown", BodyPart::Hat, nullptr, false);
    authored->Id = "PA_Crown";
    authored->Init();
    EXPECT_EQ(authored->Id, "PA_Crown");
}

// ---------------------------------------------------------------- showing and hiding

class ClothShowTest : public WardrobeWorld {
protected:
    // The covered body part has one material, "Skin" in slot 0, which is what a worn item is
    // expected to show in its own skin slot.
    ClothShowTest() {
        engine::SceneObject* body = world.CreateObject("Arms");
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({MakeMaterial("Skin")});
        arms = body;
    }
    // A sleeved top covering the arms: slot 0 cloth, slot 1 skin.
    Cloth* MakeTop(engine::Transform* parent) {
        Cloth* top = MakeItem("Top", BodyPart::Body, parent, false);
        Renderer(top).SetSharedMaterials({MakeMaterial("Fabric"), MakeMaterial("Painted skin")});
        top->BodyEntity = arms;
        // Counts from 0: of "Fabric" and "Painted skin" the second is the one to be replaced.
        top->SkinMaterialIndex = 1;
        return top;
    }
    static engine::MeshRenderer& Renderer(Cloth* item) { return *item->GetComponent<engine::MeshRenderer>(); }
    static std::string Slots(Cloth* item) {
        std::string names;
        for (const auto& material : Renderer(item).SharedMaterials()) names += (names.empty() ? "" : " ") + material->name;
        return names;
    }
    engine::SceneObject* arms = nullptr;
};

TEST_F(ClothShowTest, ShowingAnItemWithoutABodyPartOnlyShowsIt) {
    // No BodyEntity is set on the cap, so the arms standing in the same world must stay as they
    // are.
    Cloth* cap = MakeItem("Cap", BodyPart::Hat, nullptr, false);
    cap->SetIsActive(true);
    EXPECT_TRUE(cap->IsActive());
    EXPECT_TRUE(cap->Object()->ActiveSelf());
    EXPECT_EQ(Slots(cap), "Cap");
    EXPECT_TRUE(arms->ActiveSelf());
}

TEST_F(ClothShowTest, AWornItemCoversItsBodyPartAndItsSkinSlotTakesTheBodysMaterialEachTime) {
    engine::SceneObject* wearer = world.CreateObject("Wearer");
    // The parent is what sets this case apart from the pickup below: the same top under a wearer
    // takes the skin, under the spawner it does not.
    Cloth* top = MakeTop(&wearer->GetTransform());
    top->SetIsActive(true);
    EXPECT_FALSE(arms->ActiveSelf());
    EXPECT_TRUE(top->Object()->ActiveSelf());
    EXPECT_EQ(Slots(top), "Fabric Skin");

    // Not compared with the state it had: showing it again takes the skin again.
    arms->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(MakeMaterial("Tanned"), 0);
    // The top is already shown. A return on an unchanged state would leave "Fabric Skin" in its
    // slots.
    top->SetIsActive(true);
    EXPECT_EQ(Slots(top), "Fabric Tanned");

    top->SetIsActive(false);
    EXPECT_FALSE(top->IsActive());
    EXPECT_FALSE(top->Object()->ActiveSelf());
    EXPECT_TRUE(arms->ActiveSelf()) << "the bare arms show again";
}

TEST_F(ClothShowTest, APickupCopyUnderTheSpawnerCoversItsBodyPartButKeepsItsMaterials) {
    ClothManager* spawner = MakeSpawner();
    Cloth* top = MakeTop(&spawner->GetTransform());
    top->SetIsActive(true);
    EXPECT_FALSE(arms->ActiveSelf());
    EXPECT_TRUE(top->Object()->ActiveSelf());
    // Slot 1 is still marked as skin, yet no material is taken from the arms. Only the hiding of
    // the arms is shared with a worn item.
    EXPECT_EQ(Slots(top), "Fabric Painted skin");
}

}  // namespace
