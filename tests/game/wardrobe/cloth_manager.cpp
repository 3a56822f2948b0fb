// ClothManager: the pickup copies it makes of items, where it places them and
// their sparks, and taking them out of play.
#include "game/wardrobe/cloth_manager.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "game/framework/auto_rotater.hpp"
#include "game/framework/pool_helper.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/game/wardrobe/wardrobe_test_support.hpp"
#include "tests/support/param_names.hpp"

namespace {

using wardrobe_testing::Names;
using wardrobe_testing::WardrobeWorld;

class ClothSpawnerTest : public WardrobeWorld {
protected:
    ClothSpawnerTest() { spawner = MakeSpawner(); }
    // Adds a copy of a new item (a never-woken template, as the shop hands them in).
    Cloth* Add(const std::string& id, BodyPart part, glm::vec3 size = glm::vec3(1.0f)) {
        // The item stays asleep, so its Id is still empty when AddCloth reads it. The lookup by
        // `id` below works because the copy gets the item's name as its Id.
        Cloth* item = MakeItem(id, part, nullptr, false, size);
        spawner->AddCloth(item);
        return Copy(spawner, id);
    }
    int Placed() const {
        int placed = 0;
        // Each placed copy adds 1. A consumed copy counts too, since hiding its object leaves
        // IsActive true until FreeAll.
        for (const auto& copy : spawner->Clothes()) placed += copy->IsActive();
        return placed;
    }
    ClothManager* spawner = nullptr;
};

// ---------------------------------------------------------------- copies

TEST_F(ClothSpawnerTest, ACopyIsAFreeTurningTriggerOnTheClothLayerNamedAfterItsId) {
    // Degrees per second: 60 frames of 1/60 s make one second, hence the quarter turn expected at
    // the end.
    spawner->_rotationSpeed = 90.0f;
    // Three different sizes show which axis is which in the trigger box: 2 wide becomes 1, 1 high
    // stays 1, 4 deep becomes 2.
    Cloth* source = MakeItem("Boot", BodyPart::Feet, nullptr, false, {2, 1, 4});
    // Differs from the object's name "Boot", so the copy's name can be seen to come from the Id.
    source->Id = "PA_Boot";
    source->RemoveBodyParts = {BodyPart::Cape};
    spawner->AddCloth(source);
    ASSERT_EQ(spawner->Clothes().size(), 1u);
    Cloth* copy = spawner->Clothes().front().Get();
    engine::SceneObject* object = copy->Object();

    EXPECT_EQ(object->Name(), "PA_Boot");
    EXPECT_EQ(copy->Id, "PA_Boot");
    EXPECT_EQ(copy->BodyPart, BodyPart::Feet);
    EXPECT_EQ(Names(copy->RemoveBodyParts), "Cape");
    EXPECT_TRUE(copy->IsUnlocked);
    EXPECT_FALSE(copy->IsActive());
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Parent(), &spawner->GetTransform());
    EXPECT_EQ(object->Layer(), engine::Layers::NameToLayer("Cloth"));
    EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->SharedMesh(),
              source->GetComponent<engine::MeshFilter>()->SharedMesh());
    EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->SharedMaterials(),
              source->GetComponent<engine::MeshRenderer>()->SharedMaterials());

    const auto* box = object->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, glm::vec3(1, 1, 2)) << "half as wide and deep as the mesh, as high";

    spawner->SpawnCloth({0, 0, 0});
    // One frame passes before the starting rotation is read, which keeps the copy's waking out of
    // the measured second.
    Frames(1, 1.0f / 60.0f);
    const glm::quat before = object->GetTransform().Rotation();
    Frames(60, 1.0f / 60.0f);
    // Taking out the starting rotation leaves only what was turned during the 60 frames, whatever
    // angle the copy had by then.
    const glm::quat turn = object->GetTransform().Rotation() * glm::inverse(before);
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
    // match as 1.
    EXPECT_NEAR(std::abs(glm::dot(turn, expected)), 1.0f, 1e-4f) << "a quarter turn about the vertical axis in a second";
}

TEST_F(ClothSpawnerTest, ItemsOfOneIdMakeOneCopy) {
    Add("Cap", BodyPart::Hat);
    Cloth* another = MakeItem("Blue cap", BodyPart::Hat);
    // The name stays "Blue cap" while the Id repeats the first item's. Duplicates are told by Id,
    // and the second item adds nothing.
    another->Id = "Cap";
    spawner->AddCloth(another);
    EXPECT_EQ(spawner->Clothes().size(), 1u);
}

TEST_F(ClothSpawnerTest, ANeverInitialisedItemGivesItsCopyTheIdAndListItsInitWouldGive) {
    Cloth* robot = Add("Robot", BodyPart::Special);
    // A null here means the copy did not get "Robot" as its Id, and the list below could not be
    // read.
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(Names(robot->RemoveBodyParts), "Hat Face Body Legs Feet Special");
}

TEST_F(ClothSpawnerTest, ACopyOfAnItemThatCoversSkinShowsNoSkin) {
    Cloth* top = MakeItem("Top", BodyPart::Body, nullptr, false);
    top->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({MakeMaterial("Fabric"), MakeMaterial("Skin")});
    // The body part and the skin index together mark slot 1 as skin. The copy keeps the body part,
    // so placing it can still hide the arms, but gets a transparent material in that slot.
    top->BodyEntity = world.CreateObject("Arms");
    top->SkinMaterialIndex = 1;
    spawner->AddCloth(top);
    const auto& slots = Copy(spawner, "Top")->GetComponent<engine::MeshRenderer>()->SharedMaterials();
    // Stops before the slots are indexed, should the copy have fewer of them than the item.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->name, "Fabric");
    EXPECT_EQ(slots[1]->name, "Transparent");
    EXPECT_EQ(Copy(spawner, "Top")->BodyEntity.Get(), top->BodyEntity.Get());
}

TEST_F(ClothSpawnerTest, AnItemWithoutAMeshIsRefusedWithOneWarning) {
    engine::SceneObject* bare = world.CreateObject("Ghost");
    // Put to sleep before the component is added, so the Cloth is handed over without having been
    // initialised.
    bare->SetActive(false);
    Cloth* ghost = bare->AddComponent<Cloth>();
    engine::LogCapture log;
    // Counted before the call: a refused item must not leave a half-made copy behind in the world.
    const std::size_t objects = world.ObjectCount();
    spawner->AddCloth(ghost);
    EXPECT_TRUE(spawner->Clothes().empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"\"Ghost\" has no mesh; no pickup copy is made of it"});
    // A frame runs before the second count, so an object that is only removed at the end of a
    // frame does not spoil it.
    world.Step(0.02f);
    EXPECT_EQ(world.ObjectCount(), objects);
}

// ---------------------------------------------------------------- placing

struct SpawnCase {
    const char* what;
    // Id and part of each copy, added in this order and all free when the spawn is asked for.
    std::vector<std::pair<const char*, BodyPart>> copies;
    // Without a value any part will do, and only the text narrows the choice.
    std::optional<BodyPart> part;
    // Text the Id must contain, matched with its case; an empty text excludes nothing. "ean" finds
    // "Jeans", "cape_" does not find "CAPE_Red".
    const char* clothId;
    const char* placed;  // the copy placed, or "" for none
    glm::vec3 at;        // where it ends
    // Measured from where the copy ends, not from the point asked for. For "PA_Crown" the copy
    // lies at 0.2 and the spark at 0.2 + 1.8 = 2.0.
    float sparkRaise;    // the spark's height above it
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.what; }

class ClothSpawnTableTest : public ClothSpawnerTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(ClothSpawnTableTest, AFreeCopyThatFitsIsPlacedWithItsSpark) {
    const SpawnCase& c = GetParam();
    for (const auto& [id, part] : c.copies) Add(id, part);
    // The height asked for is 0.2, which differs from the 1.3 a plain item ends at, so the cases
    // can tell a kept height from a replaced one.
    spawner->SpawnCloth({3, 0.2f, 7}, c.part, c.clothId);
    // The Ids of all placed copies are joined, so placing two by mistake gives "CapJeans" and
    // fails as surely as placing the wrong one.
    std::string placed;
    for (const auto& copy : spawner->Clothes())
        if (copy->IsActive()) placed += copy->Id;
    ASSERT_EQ(placed, c.placed);
    if (placed.empty()) {
        // When nothing fits, no spark may be brought out either.
        EXPECT_EQ(world.Find("Spark(Clone)"), nullptr);
        return;
    }
    const Cloth* copy = Copy(spawner, placed);
    EXPECT_TRUE(copy->Object()->ActiveInHierarchy());
    EXPECT_LT(glm::distance(copy->GetTransform().Position(), c.at), 1e-5f);
    const engine::SceneObject* spark = copy->SparkParticle.Get();
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->ActiveInHierarchy());
    // As a child the spark moves with its copy. Its height is still checked in world space below.
    EXPECT_EQ(spark->GetTransform().Parent(), &copy->GetTransform());
    EXPECT_LT(glm::distance(spark->GetTransform().Position(), c.at + glm::vec3(0, c.sparkRaise, 0)), 1e-5f);
}

// Plain Ids end at height 1.3 whatever height was asked for, with the spark at the same point. Ids
// with PA_ or CAPE_ stay at the 0.2 asked for, and their spark is raised by an amount that depends
// on the part: 1.8 for hat and face, 1.0 for body, cape and special, 0.5 for legs, 0.1 for feet.
INSTANTIATE_TEST_SUITE_P(
    Places, ClothSpawnTableTest,
    ::testing::Values(
        SpawnCase{"A hat asked for", {{"Cap", BodyPart::Hat}, {"Jeans", BodyPart::Legs}}, BodyPart::Hat, "", "Cap", {3, 1.3f, 7}, 0},
        SpawnCase{"No free hat", {{"Jeans", BodyPart::Legs}}, BodyPart::Hat, "", "", {}, 0},
        SpawnCase{"Any part with the text", {{"Cap", BodyPart::Hat}, {"Jeans", BodyPart::Legs}}, std::nullopt, "ean", "Jeans",
                  {3, 1.3f, 7}, 0},
        SpawnCase{"Only capes with the text", {{"Cloak", BodyPart::Cape}, {"CAPE_Red", BodyPart::Cape}}, BodyPart::Cape, "CAPE_",
                  "CAPE_Red", {3, 0.2f, 7}, 1.0f},
        SpawnCase{"The text is matched with its case", {{"CAPE_Red", BodyPart::Cape}}, BodyPart::Cape, "cape_", "", {}, 0},
        SpawnCase{"PA_ hat", {{"PA_Crown", BodyPart::Hat}}, BodyPart::Hat, "", "PA_Crown", {3, 0.2f, 7}, 1.8f},
        SpawnCase{"PA_ face", {{"PA_Mask", BodyPart::Face}}, BodyPart::Face, "", "PA_Mask", {3, 0.2f, 7}, 1.8f},
        SpawnCase{"PA_ body", {{"PA_Vest", BodyPart::Body}}, BodyPart::Body, "", "PA_Vest", {3, 0.2f, 7}, 1.0f},
        SpawnCase{"PA_ legs", {{"PA_Kilt", BodyPart::Legs}}, BodyPart::Legs, "", "PA_Kilt", {3, 0.2f, 7}, 0.5f},
        SpawnCase{"PA_ feet", {{"PA_Boots", BodyPart::Feet}}, BodyPart::Feet, "", "PA_Boots", {3, 0.2f, 7}, 0.1f},
        SpawnCase{"PA_ special", {{"PA_Robot", BodyPart::Special}}, BodyPart::Special, "", "PA_Robot", {3, 0.2f, 7}, 1.0f}),
    testing_support::NamedByWhat());

TEST_F(ClothSpawnerTest, APlacedCopyIsNotPlacedAgainUntilFreedEvenOnceConsumed) {
    Add("Cap", BodyPart::Hat);
    Add("Crown", BodyPart::Hat);
    spawner->SpawnCloth({0, 0, 0}, BodyPart::Hat);
    // One hat is still free, so this call must take the other one and not move the first.
    spawner->SpawnCloth({5, 0, 0}, BodyPart::Hat);
    EXPECT_EQ(Placed(), 2);
    // Which hat goes first is left open. It is enough that one lies at x = 0 and the other at x =
    // 5.
    EXPECT_NE(Copy(spawner, "Cap")->GetTransform().Position(), Copy(spawner, "Crown")->GetTransform().Position());

    Copy(spawner, "Cap")->Object()->SetActive(false);  // consumed, as a wearer does it
    // Neither hat is free now. Were the hidden cap taken for a free one, this call would show it
    // again.
    spawner->SpawnCloth({10, 0, 0}, BodyPart::Hat);
    EXPECT_FALSE(Copy(spawner, "Cap")->Object()->ActiveSelf());

    spawner->FreeAll();
    EXPECT_EQ(Placed(), 0);
    // FreeAll made both hats available, the consumed one included, and one call places one of
    // them.
    spawner->SpawnCloth({10, 0, 0}, BodyPart::Hat);
    EXPECT_EQ(Placed(), 1);
}

TEST_F(ClothSpawnerTest, APlacedCopyHidesTheBodyPartItCoversUntilFreedAndKeepsItsSpark) {
    engine::SceneObject* arms = world.CreateObject("Arms");
    Cloth* top = MakeItem("Top", BodyPart::Body, nullptr, false);
    // Set before AddCloth, because the copy takes its body part from the item there.
    top->BodyEntity = arms;
    spawner->AddCloth(top);
    spawner->SpawnCloth({0, 0, 0});
    EXPECT_FALSE(arms->ActiveSelf());
    // Remembered before FreeAll, so the pool can be asked about this very object afterwards.
    engine::SceneObject* placedSpark = Copy(spawner, "Top")->SparkParticle.Get();
    Frames(1);

    spawner->FreeAll();
    EXPECT_TRUE(arms->ActiveSelf());
    EXPECT_FALSE(Copy(spawner, "Top")->Object()->ActiveSelf());
    // `spark` is the template the pool belongs to, `placedSpark` the object taken from it.
    EXPECT_FALSE(PoolHelper::Instance()->GetPool(spark)->IsFree(placedSpark)) << "sparks go back only when consumed";
}

// ---------------------------------------------------------------- across scenes

TEST_F(WardrobeWorld, CopiesAndTheEffectsUnderTheSpawnerOutliveTheScene) {
    data_test::SceneFiles scenes;
    // The loader must be in place before the first load. The reload goes through it again with the
    // same path.
    world.SetSceneLoader([](engine::World& w, const std::string& path) { return engine::LoadSceneFile(w, path); });
    // Both effects are named by paths under the spawner. They live on with it, while the cap is an
    // ordinary scene object that is replaced by the reload.
    ASSERT_TRUE(world.LoadMainScene(scenes.Write(R"({"objects": [
        {"name": "ClothManager", "components": [{"type": "ClothManager", "_sparkParticle": "ClothManager/Spark",
            "WearParticle": "ClothManager/Wear"}],
         "children": [{"name": "Spark", "active": false, "components": [{"type": "PoolableObject"}]},
                      {"name": "Wear", "active": false, "components": [{"type": "PoolableObject"}]}]},
        {"name": "Cap", "components": [{"type": "MeshFilter", "mesh": "Box"}, {"type": "MeshRenderer"},
            {"type": "Cloth"}]}]})")));
    ClothManager* spawner = ClothManager::Instance();
    spawner->AddCloth(world.Find("Cap")->GetComponent<Cloth>());
    spawner->SpawnCloth({0, 0, 4});
    ASSERT_NE(Copy(spawner, "Cap")->SparkParticle.Get(), nullptr);

    world.ReloadMainScene();
    Frames(2);  // the reload, then the end of the frame the reloaded copy goes at
    // The pointer is the one from before the reload: the first spawner stays and the newly loaded
    // one gives way.
    EXPECT_EQ(ClothManager::Instance(), spawner);
    EXPECT_EQ(world.FindObjectsOfType<ClothManager>().size(), 1u) << "the reloaded scene's copy went";
    ASSERT_EQ(spawner->Clothes().size(), 1u);
    Cloth* copy = Copy(spawner, "Cap");
    ASSERT_NE(copy, nullptr);
    // The placed state survives too, so the copy has to be freed before it can be placed a second
    // time.
    EXPECT_TRUE(copy->IsActive());

    spawner->FreeAll();
    // With the old spark forgotten, a value found after the next spawn can only be a newly placed
    // one.
    copy->SparkParticle = nullptr;
    spawner->SpawnCloth({0, 0, 8});
    EXPECT_NE(copy->SparkParticle.Get(), nullptr) << "a pickup placed after the scene change still gets its spark";
}

}  // namespace
