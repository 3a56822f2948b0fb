// ClothTrigger: the nearest pickup still wanted, the ones it drops for good, and
// the pickups the spawner places reaching it.
#include "game/wardrobe/cloth_trigger.hpp"

#include <gtest/gtest.h>

#include "tests/game/wardrobe/wardrobe_test_support.hpp"

namespace {

using wardrobe_testing::WardrobeWorld;

class ClothTriggerTest : public WardrobeWorld {
protected:
    ClothTriggerTest() {
        // One hat and one pair of legs are enough: wearing the jeans fills the legs slot and
        // leaves hat and face wanted.
        wearer = MakeWearer({.hat = {"Cap"}, .legs = {"Jeans"}});
        trigger = world.CreateObject("Runner")->AddComponent<ClothTrigger>();
        trigger->_playerClothManager = wearer;
    }
    // A pickup lying at `at`, listed as a candidate.
    Cloth* Candidate(const std::string& name, BodyPart part, glm::vec3 at) {
        // Made active, since a hidden pickup would be dropped at the first question. Candidates
        // are listed in the order of these calls.
        Cloth* pickup = MakeItem(name, part);
        pickup->GetTransform().SetPosition(at);
        trigger->AddCandidate(pickup);
        return pickup;
    }
    std::string Listed() const {
        std::string names;
        for (const auto& c : trigger->Candidates()) names += (names.empty() ? "" : " ") + c->Object()->Name();
        return names;
    }
    PlayerClothManager* wearer = nullptr;
    ClothTrigger* trigger = nullptr;
};

TEST_F(ClothTriggerTest, WithNoCandidateTheAnswerIsTheOrigin) {
    // The same answer would come from a pickup lying at the origin, so the position alone does not
    // tell whether one was found.
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0));
}

TEST_F(ClothTriggerTest, PickupsOutOfPlayOrOfAWornPartAreDroppedForGoodAndTheNearestOfTheRestIsAnswered) {
    // At distance 1 this would be the nearest, but it is hidden. The shorts at 2 fall to the worn
    // jeans, which leaves the mask at 4 ahead of the crown at 9.
    Cloth* gone = Candidate("Gone", BodyPart::Face, {0, 0, 1});
    gone->Object()->SetActive(false);
    Candidate("Shorts", BodyPart::Legs, {0, 0, 2});
    Candidate("Crown", BodyPart::Hat, {0, 0, 9});
    Candidate("Mask", BodyPart::Face, {0, 0, -4});
    wearer->WearCloth(Own(wearer, "Jeans"), true);

    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0, 0, -4));
    // The question itself shortened the list, and the remaining two kept their order.
    EXPECT_EQ(Listed(), "Crown Mask");

    // Both reasons for dropping are undone here. If the list were built anew, "Gone" at distance 1
    // would now be the answer.
    gone->Object()->SetActive(true);
    wearer->UndressAll();
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0, 0, -4)) << "the dropped two stay dropped";
    trigger->Clear();
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0));
}

TEST_F(ClothTriggerTest, OfTwoPickupsAsNearTheEarlierListedIsAnswered) {
    // From x = 5 both lie 3 away, at 8 and at 2. Measured from the origin the left one would win,
    // so this also shows that distance counts from the trigger.
    trigger->GetTransform().SetPosition({5, 0, 0});
    Candidate("Right", BodyPart::Hat, {8, 0, 0});
    Candidate("Left", BodyPart::Face, {2, 0, 0});
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(8, 0, 0));
}

TEST_F(WardrobeWorld, ATriggerHearsOfThePickupsPlacedBeforeItWokeAndAfter) {
    ClothManager* spawner = MakeSpawner();
    for (const char* id : {"Cap", "Mask", "Boots"}) spawner->AddCloth(MakeItem(id, BodyPart::Hat, nullptr, false));
    // Placed while no trigger exists yet, so the trigger has to learn of it when it wakes.
    spawner->SpawnCloth({0, 0, 5}, std::nullopt, "Cap");

    PlayerClothManager* wearer = MakeWearer({});
    auto* trigger = world.CreateObject("Runner")->AddComponent<ClothTrigger>();
    trigger->_playerClothManager = wearer;
    ASSERT_EQ(trigger->Candidates().size(), 1u) << "the free copies are not candidates";
    EXPECT_EQ(trigger->Candidates().front()->Id, "Cap");

    spawner->SpawnCloth({0, 0, 2}, std::nullopt, "Mask");
    // The mask at z = 2 is nearer than the cap at z = 5. Both were asked for at height 0 and lie
    // at 1.3.
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0, 1.3f, 2));
    Copy(spawner, "Mask")->Object()->SetActive(false);  // consumed
    // Hiding the mask is enough to drop it, and the answer falls back to the cap.
    EXPECT_EQ(trigger->GetClosestClothPosition(), glm::vec3(0, 1.3f, 5));
}

}  // namespace
