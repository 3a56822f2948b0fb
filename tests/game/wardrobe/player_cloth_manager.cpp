// PlayerClothManager: which own item a wear shows and what it takes off, pickups
// touched in play, random outfits, and the lists it builds from its containers.
#include "game/wardrobe/player_cloth_manager.hpp"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/scene_file.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/framework/pool_helper.hpp"
#include "tests/game/wardrobe/wardrobe_test_support.hpp"
#include "tests/support/param_names.hpp"

namespace {

using wardrobe_testing::Names;
using wardrobe_testing::ScopedKeySeed;
using wardrobe_testing::WardrobeWorld;

// Fixture built anew for each test, so nothing worn carries over from one test to the next. Hats
// and legs get two items so that a swap within one slot can be tested; the other slots hold one.
class WearerTest : public WardrobeWorld {
protected:
    WearerTest() {
        wearer = MakeWearer({.hat = {"Cap", "Crown"},
                             .face = {"Glasses"},
                             .body = {"Shirt"},
                             .cape = {"RedCape"},
                             .legs = {"Jeans", "Shorts"},
                             .feet = {"Boots"},
                             .special = {"Robot"}});
        // Only the Id changes. The object is still named Crown, which is the name Dress takes and
        // the name Worn reports.
        Own(wearer, "Crown")->Id = "GoldCrown";  // an Id that is not its name
    }
    // Puts on own items as the shop does.
    void Dress(const std::vector<std::string>& names) {
        // The order of names matters, because each wear applies its own take-off rules to what
        // earlier ones put on. Nothing is undressed first, so a second call adds to the first.
        for (const std::string& name : names) wearer->WearCloth(Own(wearer, name), true);
    }
    // An item that is not the wearer's (a shop item, a pickup) naming one of its items by Id.
    Cloth* Foreign(const std::string& id, BodyPart part) {
        // The object's name differs from the Id on purpose: with "Shop Cap" as name and "Cap" as
        // Id, only the Id can lead to the wearer's own item.
        Cloth* item = MakeItem("Shop " + id, part, nullptr, false);
        item->Id = id;
        item->Object()->SetActive(true);
        return item;
    }
    PlayerClothManager* wearer = nullptr;
};

TEST_F(WardrobeWorld, RightAfterCreationNothingCountsAsWornEvenItemsAuthoredShown) {
    PlayerClothManager* shown = MakeWearer({.hat = {"Cap"}, .face = {"Glasses"}, .body = {"Shirt"}, .cape = {"RedCape"},
                                            .legs = {"Jeans"}, .feet = {"Boots"}, .special = {"Robot"}},
                                           true, true);
    // Makes sure the cap really is shown; otherwise the checks below would pass simply because the
    // items were hidden.
    EXPECT_TRUE(Own(shown, "Cap")->Object()->ActiveSelf());
    for (bool has : {shown->HasHatCloth(), shown->HasFaceCloth(), shown->HasBodyCloth(), shown->HasCapeCloth(),
                     shown->HasLegCloth(), shown->HasFeetCloth(), shown->HasSpecialCloth()})
        EXPECT_FALSE(has);
    // One real wear must turn on its own slot alone. A wearer that worked out its slots from
    // whatever is shown would now report the hat as well.
    shown->WearCloth(Own(shown, "Jeans"), true);
    EXPECT_TRUE(shown->HasLegCloth());
    EXPECT_FALSE(shown->HasHatCloth()) << "a cap shown by the scene is still not worn";
}

// ---------------------------------------------------------------- wearing

struct WearCase {
    const char* what;
    std::vector<std::string> before;  // own items put on first
    const char* id;                   // the Id the handed-in item carries
    BodyPart part;
    // The whole string is compared, so an item left on by mistake fails the case just as a missing
    // one does.
    const char* worn;                 // own items shown after, hat to special
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// WearCase. Without it a failing case is printed as raw bytes.
void PrintTo(const WearCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one WearerTest already has.
class WearTableTest : public WearerTest, public ::testing::WithParamInterface<WearCase> {};

TEST_P(WearTableTest, AWearShowsTheOwnItemOfThatIdAndTakesOffWhatItsListNames) {
    const WearCase& c = GetParam();
    Dress(c.before);
    wearer->WearCloth(Foreign(c.id, c.part), true);
    EXPECT_EQ(Worn(wearer), c.worn);
}

// The slot is emptied even when the look-up fails: with Cap and Jeans on, a Beret handed in as a
// hat leaves just Jeans. Crown is reached both as "GoldCrown", its Id, and as "Crown", its name,
// while "crown" matches neither and still costs the wearer the Cap.
INSTANTIATE_TEST_SUITE_P(
    Wears, WearTableTest,
    ::testing::Values(
        WearCase{"Legs replace legs and keep the rest", {"Cap", "Jeans"}, "Shorts", BodyPart::Legs, "Cap Shorts"},
        WearCase{"Legs take off a costume", {"RedCape", "Robot"}, "Jeans", BodyPart::Legs, "RedCape Jeans"},
        WearCase{"A costume keeps the cape on", {"Cap", "Shirt", "RedCape", "Jeans", "Boots"}, "Robot", BodyPart::Special,
                 "RedCape Robot"},
        WearCase{"A hat takes off a costume", {"Robot"}, "Cap", BodyPart::Hat, "Cap"},
        WearCase{"An unknown Id empties its slot", {"Cap", "Jeans"}, "Beret", BodyPart::Hat, "Jeans"},
        WearCase{"An item is found by its Id", {}, "GoldCrown", BodyPart::Hat, "Crown"},
        WearCase{"An item is found by its name when its Id differs", {}, "Crown", BodyPart::Hat, "Crown"},
        WearCase{"Names are matched exactly", {"Cap"}, "crown", BodyPart::Hat, ""}),
    testing_support::NamedByWhat());

TEST_F(WearerTest, ACostumeTakenOffShowsTheBodyPartItCovered) {
    engine::SceneObject* torso = world.CreateObject("Torso", &wearer->GetTransform());
    torso->AddComponent<engine::MeshRenderer>();
    Cloth* robot = Own(wearer, "Robot");
    // Linked before the costume goes on, since it is the wear that hides the torso.
    robot->BodyEntity = torso;
    Dress({"Robot"});
    EXPECT_FALSE(torso->ActiveSelf());
    // The costume is taken off indirectly, by a wear for another slot, so showing the torso again
    // has to be part of every such removal and not just of undressing.
    Dress({"Shorts"});
    EXPECT_FALSE(robot->Object()->ActiveSelf());
    EXPECT_TRUE(torso->ActiveSelf());
}

TEST_F(WearerTest, AShopChoiceLeavesTheHandedInItemAsItWas) {
    Cloth* shopItem = Foreign("Cap", BodyPart::Hat);
    wearer->WearCloth(shopItem, true);
    // Foreign switched the item on, so finding it still on shows that the wear did not consume it,
    // unlike a pickup touched in play.
    EXPECT_TRUE(shopItem->Object()->ActiveSelf());
    EXPECT_EQ(Worn(wearer), "Cap");
}

TEST_F(WearerTest, UndressingTakesOffEverythingAndCheckingTheSelectionChangesNothing) {
    // The costume is left out because it would take off everything here but the cape.
    Dress({"Crown", "Glasses", "Shirt", "RedCape", "Shorts", "Boots"});
    wearer->CheckSelectedClothes();
    EXPECT_EQ(Worn(wearer), "Crown Glasses Shirt RedCape Shorts Boots");
    wearer->UndressAll();
    EXPECT_EQ(Worn(wearer), "");
    EXPECT_FALSE(Own(wearer, "Crown")->Object()->ActiveSelf());
}

TEST_F(WardrobeWorld, AWearerThatNeverWokeBuildsItsListsOnTheFirstWear) {
    PlayerClothManager* preview = MakeWearer({.hat = {"Cap"}, .legs = {"Jeans"}});
    // Switched off before the copy is made, so that the copy starts inactive too and never gets
    // the wake-up in which lists would normally be built.
    preview->Object()->SetActive(false);
    engine::SceneObject* sleeping = world.CloneHierarchy(*preview->Object(), false);  // copied, never woken
    auto* copy = sleeping->GetComponent<PlayerClothManager>();
    // Guards the premise: if the lists were already filled here, the wear below would prove
    // nothing about building them late. It also shows that reading the list does not build it.
    ASSERT_TRUE(copy->AllClothes().empty());
    Cloth* shopItem = MakeItem("Jeans", BodyPart::Legs);
    copy->WearCloth(shopItem, true);
    EXPECT_EQ(Worn(copy), "Jeans");
}

// ---------------------------------------------------------------- pickups touched in play

class PickupTest : public WearerTest {
protected:
    // Runs after the WearerTest constructor, so the wearer already exists and can be given its
    // collider here.
    PickupTest() {
        spawner = MakeSpawner();
        Cloth* source = MakeItem("Cap", BodyPart::Hat, nullptr, false);  // the shop's cap
        spawner->AddCloth(source);
        // The wearer's feeler, away from the road until it runs into the pickup.
        wearer->GetTransform().SetPosition({0, 0, -20});
        // A trigger reports the overlap without pushing anything, and the kinematic body stays
        // where the tests put it with SetPosition instead of falling.
        wearer->Object()->AddComponent<engine::BoxCollider>()->isTrigger = true;
        wearer->Object()->AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    ClothManager* spawner = nullptr;
};

TEST_F(PickupTest, APickupTouchedIsWornHiddenAndItsSparkGoesBackWithAWearEffectInItsPlace) {
    Dress({"Crown", "Jeans"});
    // No Id is given, but the cap is the only hat the spawner knows, so the copy must be a Cap.
    spawner->SpawnCloth({0, 0, 10}, BodyPart::Hat);
    Cloth* pickup = Copy(spawner, "Cap");
    // The spark and its position are noted before the touch, because afterwards it is back in its
    // pool and the pickup need no longer point to it.
    engine::SceneObject* placedSpark = pickup->SparkParticle.Get();
    ASSERT_NE(placedSpark, nullptr);
    const glm::vec3 sparkAt = placedSpark->GetTransform().Position();
    Frames(2);
    EXPECT_EQ(Worn(wearer), "Crown Jeans") << "nothing happens before the touch";

    wearer->GetTransform().SetPosition({0, 1.3f, 10});
    Frames(2);
    EXPECT_EQ(Worn(wearer), "Cap Jeans");
    EXPECT_FALSE(pickup->Object()->ActiveSelf());
    EXPECT_TRUE(pickup->IsActive()) << "a consumed copy stays placed until the spawner frees it";
    EXPECT_TRUE(PoolHelper::Instance()->GetPool(spark)->IsFree(placedSpark));
    const engine::SceneObject* effect = world.Find("WearEffect(Clone)");
    ASSERT_NE(effect, nullptr);
    // Compared without a tolerance: the effect has to take over the spark's position unchanged.
    EXPECT_EQ(effect->GetTransform().Position(), sparkAt);
}

TEST_F(PickupTest, OnlyWhatLiesOnTheClothLayerIsPutOn) {
    Cloth* stray = MakeItem("Cap on the road", BodyPart::Hat, nullptr, false);
    // The Id names an item the wearer owns and both triggers overlap at the same point, so a wear
    // would happen if the layer were not checked.
    stray->Id = "Cap";
    stray->Object()->AddComponent<engine::BoxCollider>()->isTrigger = true;
    stray->Object()->SetActive(true);
    stray->GetTransform().SetPosition({0, 0, 5});
    wearer->GetTransform().SetPosition({0, 0, 5});
    Frames(2);
    EXPECT_EQ(Worn(wearer), "");
    EXPECT_TRUE(stray->Object()->ActiveSelf());
}

TEST_F(PickupTest, APickupOfAnUnknownIdEmptiesItsSlotWithoutAWearEffect) {
    Dress({"Crown"});
    Cloth* beret = MakeItem("Beret", BodyPart::Hat);
    spawner->AddCloth(beret);
    // Asked for by Id, since the spawner now holds two hats and could otherwise place the Cap.
    spawner->SpawnCloth({0, 0, 10}, BodyPart::Hat, "Beret");
    Frames(1);
    wearer->GetTransform().SetPosition({0, 1.3f, 10});
    Frames(2);
    EXPECT_EQ(Worn(wearer), "");
    EXPECT_FALSE(Copy(spawner, "Beret")->Object()->ActiveSelf()) << "still consumed";
    EXPECT_EQ(world.Find("WearEffect(Clone)"), nullptr);
}

// ---------------------------------------------------------------- random outfits

TEST_F(WearerTest, ARandomOutfitIsSixDrawsOfDistinctItemsAtMostOnePerSlot) {
    // Seven items, two of them legs: six draws leave one out, so the outfit has six
    // items when a leg is left out and five when the second leg replaces the first.
    PlayerClothManager* seven = MakeWearer({.hat = {"Cap"}, .face = {"Glasses"}, .body = {"Shirt"}, .cape = {"RedCape"},
                                            .legs = {"Jeans", "Shorts"}, .feet = {"Boots"}});
    std::set<std::size_t> sizes;
    // Fixed seeds make the run repeatable. If draws are even, a leg is left out in 2 of 7 outfits,
    // so forty seeds miss that case with a chance of about one in a million.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        ScopedKeySeed keys(seed);
        // Undressed first, so that pieces from the previous seed are not counted in this outfit.
        seven->UndressAll();
        seven->WearRandomClothes();
        for (BodyPart part : kBodyParts) {
            int shown = 0;
            for (const auto& cloth : seven->ListOf(part)) shown += cloth->IsActive();
            EXPECT_LE(shown, 1);
        }
        std::size_t worn = 0;
        for (const auto& cloth : seven->AllClothes()) worn += cloth->IsActive();
        sizes.insert(worn);
    }
    // Both sizes must turn up and no other: seven items less a leg gives 6 worn, while seven less
    // anything else draws both legs, and one replaces the other, giving 5.
    EXPECT_EQ(sizes, (std::set<std::size_t>{5, 6}));
}

TEST_F(WardrobeWorld, ARandomOutfitEndsWithTheCostumeWhenOneIsDrawn) {
    // Two items, both drawn: were the draw to go on after the costume, the cap drawn
    // next would take it off again.
    PlayerClothManager* two = MakeWearer({.hat = {"Cap"}, .special = {"Robot"}});
    // Several seeds are tried so that both orders can come up. Cap first: the costume then takes
    // it off. Robot first: the draw has to stop there.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ScopedKeySeed keys(seed);
        two->UndressAll();
        two->WearRandomClothes();
        EXPECT_EQ(Worn(two), "Robot") << "seed " << seed;
    }
}

TEST_F(WearerTest, ARandomItemOfOnePartIsOneOfThatPart) {
    std::set<std::string> drawn;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ScopedKeySeed keys(seed);
        wearer->UndressAll();
        wearer->WearRandomClothes(BodyPart::Hat);
        drawn.insert(Worn(wearer));
    }
    // Equality asks for both hats to be drawn at least once, and for nothing from another slot
    // ever to appear.
    EXPECT_EQ(drawn, (std::set<std::string>{"Cap", "Crown"}));
}

TEST_F(WardrobeWorld, ARandomCapeOnAWearerWithoutCapesDoesNothing) {
    PlayerClothManager* capeless = MakeWearer({.hat = {"Cap"}, .legs = {"Jeans"}}, false);
    // Something is worn beforehand so that the test also notices a draw from an empty list
    // disturbing the other slots.
    capeless->WearCloth(Own(capeless, "Jeans"), true);
    capeless->WearRandomClothes(BodyPart::Cape);
    EXPECT_EQ(Worn(capeless), "Jeans");
    EXPECT_FALSE(capeless->HasCapeCloth());
}

// ---------------------------------------------------------------- lists from a scene file

TEST_F(WardrobeWorld, TheListsHoldEachContainersItemsInHierarchyOrderAndRunInOrderHatToSpecial) {
    // The containers lie in the model in another order than the wearer walks them, and
    // a hat hangs one level deeper than the others.
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{"name": "Model",
        "components": [{"type": "PlayerClothManager", "_hatContainer": "Model/Head/Hats",
            "_faceContainer": "Model/Head/Faces", "_bodyContainer": "Model/Bodies", "_legsContainer": "Model/Legs",
            "_feetContainer": "Model/Feet", "_specialContainer": "Model/Specials"}],
        "children": [
            {"name": "Specials", "children": [{"name": "Robot", "active": false, "components": [{"type": "Cloth", "BodyPart": "Special"}]}]},
            {"name": "Feet", "children": [{"name": "Boots", "active": false, "components": [{"type": "Cloth", "BodyPart": "Feet"}]}]},
            {"name": "Legs", "children": []},
            {"name": "Bodies", "children": [{"name": "Shirt", "active": false, "components": [{"type": "Cloth", "BodyPart": "Body"}]}]},
            {"name": "Head", "children": [
                {"name": "Faces", "children": [{"name": "Mask", "active": false, "components": [{"type": "Cloth", "BodyPart": "Face"}]}]},
                {"name": "Hats", "children": [
                    {"name": "Cap", "active": false, "components": [{"type": "Cloth", "Id": "BlueCap"}]},
                    {"name": "Brim", "children": [{"name": "Crown", "active": false, "components": [{"type": "Cloth"}]}]},
                    {"name": "Beanie", "active": false, "components": [{"type": "Cloth"}]}]}]}]}]})");
    const engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, scene, "wearer.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    world.PromoteTemplates(loaded.roots);
    const auto* model = world.Find("Model")->GetComponent<PlayerClothManager>();
    std::string ids;
    // Hats come depth first, so Crown, nested under Brim, stands between its neighbours. Cap keeps
    // the Id written in the scene, while items without one end up with their object's name.
    // Specials is first in the file yet Robot comes last.
    for (const auto& cloth : model->AllClothes()) ids += (ids.empty() ? "" : " ") + cloth->Id;
    EXPECT_EQ(ids, "BlueCap Crown Beanie Mask Shirt Boots Robot") << "each item initialised, in order";
    // The scene names no cape container at all, which must give an empty list and not a failure.
    EXPECT_TRUE(model->ListOf(BodyPart::Cape).empty());
    // The scene gives Robot only its body part, so this list is filled in when the item is
    // initialised. Cape is absent from it, which is why a costume leaves the cape on.
    EXPECT_EQ(Names(model->ListOf(BodyPart::Special).front()->RemoveBodyParts), "Hat Face Body Legs Feet Special");
}

}  // namespace
