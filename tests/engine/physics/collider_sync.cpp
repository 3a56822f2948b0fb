// Colliders switched off and on again, as pooled copies are: a collider out of
// play keeps its Bullet objects, parked, and must still meet, block and answer
// nothing until it comes back, and then behave as a new one where it is now.
#include "engine/physics/physics_world.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using physics_test::Lines;

namespace {

// Adds nothing to the shared fixture; it is the common base of the parameterised suites below.
class ParkedColliderTest : public physics_test::PhysicsFixture {};

// The two ways a pooled copy leaves play: its collider switched off, or its object deactivated.
enum class Away { SwitchOff, Deactivate };

// Googletest builds test names from this, so the results must be unique and hold only letters,
// digits or underscores.
std::string AwayName(const ::testing::TestParamInfo<Away>& info) {
    return info.param == Away::SwitchOff ? "SwitchOff" : "Deactivate";
}

// The flag says whether the collider is out of play, so it is negated for both calls. Deactivating
// acts on the whole object, switching off on the collider alone.
void SetAway(Collider* collider, Away way, bool away) {
    if (way == Away::SwitchOff) collider->SetEnabled(!away);
    else collider->Object()->SetActive(!away);
}

// Each test of this suite runs once for each way of leaving play.
class ComeBack : public ParkedColliderTest, public ::testing::WithParamInterface<Away> {};

TEST_P(ComeBack, ACopyBroughtBackElsewhereMeetsWhatIsThereAndNothingItLeft) {
    SphereCollider* coin = Make<SphereCollider>("Coin", {0, 0, 0}, true);
    Make<BoxCollider>("Left", {0.3f, 0, 0});
    Make<BoxCollider>("There", {10.3f, 0, 0});
    Steps(2);
    // Only Left overlaps the coin at the start; There is about ten units off and must stay silent.
    // Take also empties the log, so each later check sees only what came after the one before it.
    ASSERT_EQ(Take(), (Lines{"Coin:enter Left", "Left:enter Coin"}));

    SetAway(coin, GetParam(), true);
    Steps(2);
    Take();  // the exits, as for any collider that leaves
    EXPECT_EQ(physics.ParkedColliderCount(), 1);
    // Moved while parked, right into There. The three steps that follow would report a meeting if
    // the parked objects still took part.
    coin->GetTransform().SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_TRUE(Take().empty()) << "a parked collider meets nothing where it is moved";

    SetAway(coin, GetParam(), false);
    // Read before any step: the collider stops counting as parked as soon as it is switched back
    // on.
    EXPECT_EQ(physics.ParkedColliderCount(), 0);
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Coin:enter There", "There:enter Coin"}));

    // Back beside the first box: it meets it again, once, and leaves the second.
    coin->GetTransform().SetPosition({0, 0, 0});
    // One jump ends one overlap and starts another, so both the enters and the exits are due. The
    // exact list also catches an event sent twice.
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Coin:enter Left", "Coin:exit There", "Left:enter Coin", "There:exit Coin"}));
}

TEST_P(ComeBack, ACopyBackWhereItLeftEntersAgainAndTheOtherSideHearsEveryEndOnce) {
    SphereCollider* coin = Make<SphereCollider>("Coin", {0, 0, 0}, true);
    Make<BoxCollider>("Runner", {0.3f, 0, 0});
    Steps(1);
    Take();
    // Repeated because a pair left over from an earlier round could swallow the next enter or send
    // a second exit.
    for (int round = 0; round < 3; ++round) {
        SetAway(coin, GetParam(), true);
        Steps(2);
        const Lines exits = Take();
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // heard. Only the last line is pinned: the runner must hear the end, whether or not the
        // coin logs its own.
        ASSERT_FALSE(exits.empty());
        EXPECT_EQ(exits.back(), "Runner:exit Coin") << "round " << round;
        SetAway(coin, GetParam(), false);
        Steps(2);
        EXPECT_EQ(Take(), (Lines{"Coin:enter Runner", "Runner:enter Coin"})) << "round " << round;
    }
}

TEST_P(ComeBack, ACopyChangedWhileAwayComesBackAsItIsNow) {
    SphereCollider* coin = Make<SphereCollider>("Coin", {0, 0, 0});
    Make<BoxCollider>("Far", {2, 0, 0});
    // The log isn't emptied before the final check, so that check also proves the coin met nothing
    // at its first size.
    Steps(2);
    SetAway(coin, GetParam(), true);
    Steps(1);
    coin->radius = 1.6f;     // now reaches the box at 2 (its near face at 1.5)
    coin->isTrigger = true;  // and only reports
    // Coming back has to pick up the new radius and trigger flag. With the shape it was parked
    // with, the coin would stop short of the box and the list would be empty.
    SetAway(coin, GetParam(), false);
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Coin:enter Far", "Far:enter Coin"}));
}

// A coin that came back and then lies still for a long while is still found by what runs into it.
TEST_P(ComeBack, ACopyLyingStillAfterItCameBackIsStillMet) {
    SphereCollider* coin = Make<SphereCollider>("Coin", {0, 0, 0}, true);
    Steps(2);
    SetAway(coin, GetParam(), true);
    Steps(2);
    coin->GetTransform().SetPosition({0, 0, 5});
    SetAway(coin, GetParam(), false);
    // The coin rests at z 5 while the runner is later made at the origin, well apart. Both then
    // lie still for many steps before the runner moves, so the meeting must not depend on the coin
    // having moved lately.
    Steps(20);
    BoxCollider* runner = Make<BoxCollider>("Runner", {0, 0, 0});
    Steps(20);
    runner->GetTransform().SetPosition({0, 0, 5});
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Coin:enter Runner", "Runner:enter Coin"}));
    runner->GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Coin:exit Runner", "Runner:exit Coin"}));
}

// Covers each test of the suite, including the falling body further down, since googletest pairs
// tests with values when it starts and not in source order.
INSTANTIATE_TEST_SUITE_P(Ways, ComeBack, ::testing::Values(Away::SwitchOff, Away::Deactivate), AwayName);

// ---------------------------------------------------------------- queries

enum class Query { RayCast, RayCastAll, OverlapSphere };

struct QueryCase {
    const char* name;
    Away way;
    Query query;
};

// Runs one check against three kinds of query, so they must agree on what counts as in play.
class ParkedQueries : public ParkedColliderTest, public ::testing::WithParamInterface<QueryCase> {
protected:
    // Whether the query finds the named collider: the nearest hit along +z from the origin, any
    // hit along it, or anything touching a small ball at z = 3.
    bool Finds(Query query, const std::string& name) {
        switch (query) {
            case Query::RayCast: {
                auto hit = physics.RayCast({0, 0, 0}, {0, 0, 1}, 100);
                // A ray may hit nothing, so the result is tested before its object is read.
                return hit && hit->object->Name() == name;
            }
            case Query::RayCastAll:
                // Looks through all the hits, so the order in which they come back doesn't matter.
                for (const RaycastHit& hit : physics.RayCastAll({0, 0, 0}, {0, 0, 1}, 100))
                    if (hit.object->Name() == name) return true;
                return false;
            case Query::OverlapSphere:
                for (Collider* found : physics.OverlapSphere({0, 0, 3}, 0.2f))
                    if (found->Object()->Name() == name) return true;
                return false;
        }
        // Reached only with a value outside the enum; each listed query returns above.
        return false;
    }
};

TEST_P(ParkedQueries, AParkedColliderIsNotFoundAndIsFoundAgainOnceBack) {
    const QueryCase& c = GetParam();
    BoxCollider* gate = Make<BoxCollider>("Gate", {0, 0, 3}, true);
    // With boxes one unit wide, the gate's front face is at z 2.5 and the wall's at 2.9. The
    // nearest hit is therefore the gate until it is parked, and the ball from z 2.8 to 3.2 touches
    // both.
    Make<BoxCollider>("Wall", {0, 0, 3.4f});  // just behind the gate's front face, and around the ball
    Steps(2);
    ASSERT_TRUE(Finds(c.query, "Gate"));

    SetAway(gate, c.way, true);
    // Asked before any step, so parking must take effect on queries at once. Finding the wall
    // shows that the query itself still works, and asking again after two steps shows that
    // stepping doesn't bring the gate back.
    EXPECT_FALSE(Finds(c.query, "Gate"));
    EXPECT_TRUE(Finds(c.query, "Wall"));
    Steps(2);
    EXPECT_FALSE(Finds(c.query, "Gate"));

    SetAway(gate, c.way, false);
    // The return must be just as immediate, with no step in between.
    EXPECT_TRUE(Finds(c.query, "Gate"));
}

// All six pairings of three queries and two ways out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParkedQueries,
    ::testing::Values(QueryCase{"RayCastSwitchedOff", Away::SwitchOff, Query::RayCast},
                      QueryCase{"RayCastDeactivated", Away::Deactivate, Query::RayCast},
                      QueryCase{"RayCastAllSwitchedOff", Away::SwitchOff, Query::RayCastAll},
                      QueryCase{"RayCastAllDeactivated", Away::Deactivate, Query::RayCastAll},
                      QueryCase{"OverlapSphereSwitchedOff", Away::SwitchOff, Query::OverlapSphere},
                      QueryCase{"OverlapSphereDeactivated", Away::Deactivate, Query::OverlapSphere}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bodies

TEST_P(ComeBack, ABodyFallsThroughAParkedFloorAndLandsOnItOnceItIsBack) {
    BoxCollider* floor = Make<BoxCollider>("Floor", {0, 0, 0});
    // The floor's top is at y 0.5, so a ball of radius 0.5 comes to rest with its centre at 1.
    floor->size = {10, 1, 10};
    SceneObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 1.2f, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    Steps(50);
    // One line for fifty steps: lying on the floor is a single hit, not one per step.
    ASSERT_EQ(Take(), (Lines{"Floor:hit Ball"}));
    ASSERT_NEAR(ball->GetTransform().Position().y, 1.0f, 0.03f);

    // The ball is at rest on the floor by now, so it must start moving again once its support is
    // gone.
    SetAway(floor, GetParam(), true);
    Steps(50);
    EXPECT_LT(ball->GetTransform().Position().y, -2.0f) << "nothing holds it up";
    Take();

    SetAway(floor, GetParam(), false);
    ball->GetTransform().SetPosition({0, 3, 0});
    // Clears the speed gained in the fall, so the second drop starts from rest at y 3.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_EQ(Take(), (Lines{"Floor:hit Ball"}));
}

// ---------------------------------------------------------------- freeing

enum class End { DestroyAtEndOfFrame, DestroyNow, RemoveComponent };

struct EndCase {
    const char* name;
    Away way;
    End end;
};

// Each row pairs a way of leaving play with a way of being destroyed while parked.
class ParkedEnd : public ParkedColliderTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ParkedEnd, ADestroyedParkedColliderLeavesNothingBehind) {
    const EndCase& c = GetParam();
    SphereCollider* coin = Make<SphereCollider>("Coin", {0, 0, 0}, true);
    Make<BoxCollider>("Runner", {0.3f, 0, 0});
    Steps(2);
    SetAway(coin, c.way, true);
    Steps(1);
    Take();
    // The parked collider must exist first, or the zero expected below would prove nothing.
    ASSERT_EQ(physics.ParkedColliderCount(), 1);

    switch (c.end) {
        case End::DestroyAtEndOfFrame: world.Destroy(coin->Object()); break;
        case End::DestroyNow: world.DestroyImmediate(coin->Object()); break;
        // Passes the component rather than its object, so the collider goes while the object
        // stays.
        case End::RemoveComponent: world.Destroy(coin); break;
    }
    // Gives removals that wait for the end of a frame time to happen before the counts are read.
    Steps(2);
    EXPECT_EQ(physics.ParkedColliderCount(), 0);
    // The one left is the runner.
    EXPECT_EQ(physics.ColliderCount(), 1);
    EXPECT_TRUE(Take().empty()) << "its exits were heard when it left";
    Lines hit;
    // The ray runs along x 0, through both the coin's place and the runner, which spans x -0.2 to
    // 0.8. A leftover coin would appear in the list.
    for (const RaycastHit& h : physics.RayCastAll({0, 0, -5}, {0, 0, 1}, 100)) hit.push_back(h.object->Name());
    EXPECT_EQ(hit, (Lines{"Runner"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ParkedEnd,
    ::testing::Values(EndCase{"SwitchedOffThenDestroyed", Away::SwitchOff, End::DestroyAtEndOfFrame},
                      EndCase{"DeactivatedThenDestroyed", Away::Deactivate, End::DestroyAtEndOfFrame},
                      EndCase{"SwitchedOffThenDestroyedNow", Away::SwitchOff, End::DestroyNow},
                      EndCase{"DeactivatedThenDestroyedNow", Away::Deactivate, End::DestroyNow},
                      EndCase{"SwitchedOffThenRemoved", Away::SwitchOff, End::RemoveComponent},
                      EndCase{"DeactivatedThenRemoved", Away::Deactivate, End::RemoveComponent}),
    [](const auto& info) { return std::string(info.param.name); });

// A world that ends with parked colliders in it frees each once (the sanitizers' build checks).
TEST(ParkedColliders, AWorldEndingWithParkedCollidersFreesThem) {
    // Held by pointer so that the test decides when the world ends.
    auto world = std::make_unique<World>();
    PhysicsWorld& physics = world->AddSystem<PhysicsWorld>();
    SceneObject* off = world->CreateObject("Off");
    off->AddComponent<SphereCollider>()->isTrigger = true;
    SceneObject* away = world->CreateObject("Away");
    away->AddComponent<BoxCollider>();
    world->Step(0.02f);
    off->GetComponent<SphereCollider>()->SetEnabled(false);
    away->SetActive(false);
    // One collider is parked in each way, so both kinds are present at teardown.
    EXPECT_EQ(physics.ParkedColliderCount(), 2);
    // The physics reference belongs to the world and is dead after this, which is why the count is
    // read first.
    world.reset();
}

}  // namespace
