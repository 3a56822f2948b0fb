// Overlap bookkeeping (trigger enter/exit once per overlap, whatever the
// callbacks do) and the queries (ray casts, sphere overlaps).
#include "engine/physics/physics_world.hpp"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/layers.hpp"
#include "engine/math/euler.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using physics_test::Lines;
using physics_test::Listener;

namespace {

// Puts shapes into a small world, advances it by fixed physics steps, and compares what the
// listeners wrote to the shared journal with the exact lines expected. Take() sorts and empties
// that journal, so an expected list covers just the steps since the previous Take(), has to be in
// sorted order itself, and cannot show which side was told first. Further steps followed by
// another Take() catch callbacks that repeat. The query tests at the end are built around one row
// of colliders along z. Parameterized suites send one scenario through several shapes or several
// ways of ending an overlap.
class PhysicsWorldTest : public physics_test::PhysicsFixture {};

enum class Shape { Box, Sphere, Capsule };

// Unit-sized shapes; a capsule lies along x so it is 1.5 long where it moves.
Collider* AddShape(SceneObject* object, Shape shape) {
    switch (shape) {
        case Shape::Box: return object->AddComponent<BoxCollider>();
        case Shape::Sphere: return object->AddComponent<SphereCollider>();
        case Shape::Capsule: {
            auto* capsule = object->AddComponent<CapsuleCollider>();
            // The height counts the round caps, so the capsule reaches 0.75 to either side of its
            // centre along x. The sweep distances and the half length in StopJustClear rely on
            // that number.
            capsule->radius = 0.25f;
            capsule->height = 1.5f;
            capsule->direction = 0;
            return capsule;
        }
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return nullptr;
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Box: return "Box";
        case Shape::Sphere: return "Sphere";
        case Shape::Capsule: return "Capsule";
    }
    return "?";
}

// ---------------------------------------------------------------- trigger sweeps

struct SweepCase {
    const char* name;
    Shape mover;
    Shape target;
    bool targetIsTrigger;
    float targetYaw;    // degrees
    float parentScale;  // the target sits under a parent of this uniform scale
    // For example, two unit boxes touch when their centres are 0.5 + 0.5 = 1.0 apart. The test
    // allows for the step length around this value, so it has to be the exact geometric distance.
    float reach;        // centre distance along x at which the two first touch
};

class TriggerSweep : public PhysicsWorldTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(TriggerSweep, EntersOnceAndExitsOnceWhereTheShapesMeetAndPart) {
    const SweepCase& c = GetParam();
    SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalScale(glm::vec3(c.parentScale));
    SceneObject* target = world.CreateObject("Target", &parent->GetTransform());
    // The turn is local and the scale comes from the parent, so the collider has to take its size
    // and pose from the whole hierarchy rather than from its own transform alone.
    target->GetTransform().SetLocalEulerAngles({0, c.targetYaw, 0});
    AddShape(target, c.target)->isTrigger = c.targetIsTrigger;
    Listen(target);
    SceneObject* mover = world.CreateObject("Mover");
    AddShape(mover, c.mover)->isTrigger = true;
    Listen(mover);

    // A tween-like walk across the target, 0.1 per physics step.
    float enteredAt = NAN, exitedAt = NAN;
    Lines heard;
    // The walk runs from -3.05 to 2.95. The largest reach in the table is 2.0, so every mover
    // starts and ends clear of its target.
    for (int k = 0; k <= 60; ++k) {
        const float x = -3.05f + 0.1f * static_cast<float>(k);
        mover->GetTransform().SetPosition({x, 0, 0});
        Steps(1);
        // Taking the journal after every step keeps the steps in time order in heard; only the two
        // lines of one step are sorted, which puts Mover before Target.
        for (const std::string& line : Take()) {
            heard.push_back(line);
            if (line == "Mover:enter Target") enteredAt = x;
            if (line == "Mover:exit Target") exitedAt = x;
        }
    }
    EXPECT_EQ(heard, (Lines{"Mover:enter Target", "Target:enter Mover", "Mover:exit Target", "Target:exit Mover"}));
    // The first step at or past the touching point enters; the first one clear of it exits.
    EXPECT_GE(enteredAt, -c.reach - 0.01f);
    // With a reach of 1.0 the mover is still clear at -1.05 and enters at -0.95, which lies
    // between -1.01 and -0.9. On the way out it still overlaps at 0.95 and exits at 1.05, between
    // 0.99 and 1.11. The extra 0.01 covers rounding where a step lands on the touching point
    // itself, as at 1.25 for the capsule.
    EXPECT_LT(enteredAt, -c.reach + 0.1f);
    EXPECT_GT(exitedAt, c.reach - 0.01f);
    EXPECT_LE(exitedAt, c.reach + 0.11f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerSweep,
    ::testing::Values(SweepCase{"BoxThroughBox", Shape::Box, Shape::Box, false, 0, 1, 1.0f},
                      SweepCase{"SphereThroughBox", Shape::Sphere, Shape::Box, false, 0, 1, 1.0f},
                      SweepCase{"CapsuleThroughSphere", Shape::Capsule, Shape::Sphere, false, 0, 1, 1.25f},
                      SweepCase{"BoxThroughTrigger", Shape::Box, Shape::Box, true, 0, 1, 1.0f},
                      SweepCase{"SphereThroughTurnedBox", Shape::Sphere, Shape::Box, false, 45, 1, 0.5f + 0.70711f},
                      SweepCase{"BoxThroughScaledBox", Shape::Box, Shape::Box, false, 0, 2, 1.5f},
                      SweepCase{"SphereThroughScaledCapsule", Shape::Sphere, Shape::Capsule, false, 0, 2, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class StopJustClear : public PhysicsWorldTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(StopJustClear, ATriggerThatCrossesAndStopsJustPastTheFarSideHasLeft) {
    // Bullet's persistent contact points of the way in would still read as
    // overlapping here; every step must ask afresh.
    SceneObject* target = world.CreateObject("Target");
    target->AddComponent<BoxCollider>();
    Listen(target);
    SceneObject* mover = world.CreateObject("Mover");
    Collider* shape = AddShape(mover, GetParam());
    shape->isTrigger = true;
    Listen(mover);
    // Half the mover's length along x. It is read from the shape's type, so a new Shape value of
    // another size needs its own case here.
    const float half = shape->ShapeAtScale(glm::vec3(1)).type == ColliderShapeType::Capsule ? 0.75f : 0.5f;
    // The last position is short of 0.5, where every one of the shapes still overlaps the target,
    // so the walk must produce one enter per side and no exit.
    for (float x = -1.5f; x < 0.5f; x += 0.1f) {
        mover->GetTransform().SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Take(), (Lines{"Mover:enter Target", "Target:enter Mover"}));
    // The target's half width, the mover's half length and a gap of 0.01: a box stops at 1.01, a
    // capsule at 1.26. The gap is small on purpose, as a larger one would not tell a fresh overlap
    // test from leftover contacts.
    mover->GetTransform().SetPosition({0.5f + half + 0.01f, 0, 0});
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Mover:exit Target", "Target:exit Mover"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StopJustClear, ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule),
                         [](const auto& info) { return std::string(ShapeName(info.param)); });

TEST_F(PhysicsWorldTest, SolidCollidersWithoutASimulatedBodyReportNothing) {
    Make<BoxCollider>("A", {0, 0, 0});
    Make<BoxCollider>("B", {0.5f, 0, 0});
    SceneObject* kinematic = world.CreateObject("K");
    kinematic->AddComponent<Rigidbody>()->isKinematic = true;
    // Overlaps both A and B, but belongs to a kinematic body, which is moved by code and not
    // simulated. With no trigger and no simulated body in any pair, none may be reported.
    Make<SphereCollider>("C", {0, 0.2f, 0}, false, &kinematic->GetTransform());
    Steps(5);
    EXPECT_TRUE(Take().empty());
}

// More overlapping pairs at once than the pair pools hold: Bullet takes the rest from the heap,
// and every pair still enters and exits once.
TEST(PhysicsPools, PairsBeyondThePoolsAreReportedLikeTheOthers) {
    // Declared before the world so that it is destroyed after it: the listeners keep its address
    // and may still write while the world is torn down.
    std::vector<std::string> journal;
    World world;
    world.AddSystem<PhysicsWorld>(PhysicsSettings{2});
    std::vector<SceneObject*> blades;
    for (int i = 0; i < 6; ++i) {
        SceneObject* blade = world.CreateObject("Blade" + std::to_string(i));
        // The outermost centres are 0.5 apart, less than the 1.0 at which two of these spheres
        // part, so all six overlap one another: 6 * 5 / 2 = 15 pairs.
        blade->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        blade->AddComponent<SphereCollider>()->isTrigger = true;
        auto* listener = blade->AddComponent<physics_test::Listener>();
        listener->label = blade->Name();
        listener->journal = &journal;
        blades.push_back(blade);
    }
    auto steps = [&] {
        for (int i = 0; i < 3; ++i) world.Step(world.Time().fixedDeltaTime);
    };
    auto count = [&](const char* what) {
        // Journal lines read "Label:enter Other", so searching for the word with its colon counts
        // events whatever objects they name. Each pair writes two lines, one per side.
        return std::count_if(journal.begin(), journal.end(),
                             [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    steps();
    EXPECT_EQ(count(":enter"), 30) << "fifteen pairs, both sides";
    journal.clear();
    for (std::size_t i = 0; i < blades.size(); ++i)
        blades[i]->GetTransform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
    steps();
    EXPECT_EQ(count(":exit"), 30);
    // With thirty exits already counted, a total of thirty means that no enter slipped in while
    // the blades moved apart.
    EXPECT_EQ(journal.size(), 30u);
}

TEST(PhysicsPools, TheGamesPoolsReserveATenthOfBulletsDefault) {
    World world;
    const std::size_t game = world.AddSystem<PhysicsWorld>().PairPoolBytes();
    World bulletSized;
    const std::size_t bullet = bulletSized.AddSystem<PhysicsWorld>(PhysicsSettings{4096}).PairPoolBytes();
    // A size of zero would pass the next check without proving anything. That check multiplies the
    // smaller figure because dividing the larger one by ten would round.
    EXPECT_GT(game, 0u);
    EXPECT_LE(game * 10, bullet);
}

TEST_F(PhysicsWorldTest, CollidersOnOneObjectNeverPairUp) {
    BoxCollider* blade = Make<BoxCollider>("Scissor", {0, 0, 0}, true);
    // The blade is a trigger, so this overlap would be reported if the two colliders sat on
    // different objects; sharing the object is what rules it out.
    blade->Object()->AddComponent<SphereCollider>();  // the handle, overlapping the blade
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsWorldTest, AColliderAddedBeforeThePhysicsSystemJoinsAtTheFirstStep) {
    // A world of its own, because the fixture's already has its physics system when the test
    // begins. Steps() would advance the fixture's world, hence the direct call to Step() below.
    World other;
    SceneObject* a = other.CreateObject("A");
    a->AddComponent<SphereCollider>()->isTrigger = true;
    Listen(a);
    SceneObject* b = other.CreateObject("B");
    b->AddComponent<BoxCollider>();
    auto& late = other.AddSystem<PhysicsWorld>();
    other.Step(0.02f);
    EXPECT_EQ(late.ColliderCount(), 2);
    // Only A was given a listener, so B's side of the enter leaves no line.
    EXPECT_EQ(Take(), (Lines{"A:enter B"}));
}

// ---------------------------------------------------------------- leaving overlaps

enum class Leave { SwitchOffTrigger, SwitchOffSolid, RemoveTriggerComponent };

class LeaveOverlap : public PhysicsWorldTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveOverlap, EndsWithOneExitPerSideAndComingBackEntersOnce) {
    SphereCollider* trigger = Make<SphereCollider>("Trigger", {0, 0, 0}, true);
    // Kept because destroying the component leaves the trigger pointer unusable, while its object
    // lives on and takes a new collider later.
    SceneObject* triggerObject = trigger->Object();
    BoxCollider* solid = Make<BoxCollider>("Solid", {0.3f, 0, 0});
    Steps(1);
    ASSERT_EQ(Take(), (Lines{"Solid:enter Trigger", "Trigger:enter Solid"}));

    // Both objects stay active, so both sides hear the end.
    switch (GetParam()) {
        case Leave::SwitchOffTrigger: trigger->SetEnabled(false); break;
        case Leave::SwitchOffSolid: solid->SetEnabled(false); break;
        case Leave::RemoveTriggerComponent: world.Destroy(trigger); break;
    }
    // One step is enough to end the overlap; the other two would show a second exit.
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Solid:exit Trigger", "Trigger:exit Solid"}));

    switch (GetParam()) {
        case Leave::SwitchOffTrigger: trigger->SetEnabled(true); break;
        case Leave::SwitchOffSolid: solid->SetEnabled(true); break;
        // A new component on the same object has to behave like one switched back on, with one
        // fresh enter per side and nothing left from the collider that was removed.
        case Leave::RemoveTriggerComponent: triggerObject->AddComponent<SphereCollider>()->isTrigger = true; break;
    }
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Solid:enter Trigger", "Trigger:enter Solid"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveOverlap,
                         ::testing::Values(Leave::SwitchOffTrigger, Leave::SwitchOffSolid, Leave::RemoveTriggerComponent),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Leave::SwitchOffTrigger: return std::string("SwitchOffTrigger");
                                 case Leave::SwitchOffSolid: return std::string("SwitchOffSolid");
                                 default: return std::string("RemoveTriggerComponent");
                             }
                         });

TEST_F(PhysicsWorldTest, DeactivatingAnObjectEndsItsOverlapsForTheOtherSideOnly) {
    Make<SphereCollider>("Trigger", {0, 0, 0}, true);
    SceneObject* holder = world.CreateObject("Holder");
    Make<BoxCollider>("Solid", {0.3f, 0, 0}, false, &holder->GetTransform());
    Steps(1);
    Take();

    holder->SetActive(false);  // the solid's parent: the solid is inactive in the hierarchy
    Steps(3);
    // The solid's listener sits on the inactive object and hears nothing, while the trigger's side
    // still gets its exit.
    EXPECT_EQ(Take(), (Lines{"Trigger:exit Solid"}));

    holder->SetActive(true);
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Solid:enter Trigger", "Trigger:enter Solid"}));
}

TEST_F(PhysicsWorldTest, DeactivatingAndReactivatingBetweenStepsStillPairsEveryEnterWithAnExit) {
    Make<SphereCollider>("Trigger", {0, 0, 0}, true);
    BoxCollider* solid = Make<BoxCollider>("Solid", {0.3f, 0, 0});
    Steps(1);
    Take();
    solid->Object()->SetActive(false);
    // No step runs between the two calls, so the solid is back in the same place when physics next
    // looks. The overlap must still be closed and opened again rather than carried on, which gives
    // an exit and an enter for each side. The solid hears its exit too, being active again by
    // then.
    solid->Object()->SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Solid:enter Trigger", "Solid:exit Trigger", "Trigger:enter Solid", "Trigger:exit Solid"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

enum class Kill { DestroyAtEndOfFrame, DestroyNow };

std::string KillName(const ::testing::TestParamInfo<Kill>& info) {
    return info.param == Kill::DestroyNow ? "DestroyNow" : "DestroyAtEndOfFrame";
}

class DestroyInOverlap : public PhysicsWorldTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(DestroyInOverlap, TheSurvivorHearsOneExitNamingTheDestroyedObject) {
    Make<SphereCollider>("Trigger", {0, 0, 0}, true);
    BoxCollider* solid = Make<BoxCollider>("Solid", {0.3f, 0, 0});
    Steps(1);
    Take();

    if (GetParam() == Kill::DestroyNow) world.DestroyImmediate(solid->Object());
    else world.Destroy(solid->Object());
    Steps(1);
    // Reading the name in this line goes through the destroyed collider's object, so both must
    // still be readable while the exit is delivered, even after DestroyImmediate. The destroyed
    // side itself hears nothing.
    EXPECT_EQ(Take(), (Lines{"Trigger:exit Solid"}));
    Steps(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.ColliderCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyInOverlap, ::testing::Values(Kill::DestroyAtEndOfFrame, Kill::DestroyNow), KillName);

// ---------------------------------------------------------------- callbacks that change the world

class CutInCallback : public PhysicsWorldTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(CutInCallback, EveryRopeTouchedIsReportedOnceAndNothingReachesTheDestroyed) {
    Make<BoxCollider>("Blade", {0, 0, 0}, true);
    Listener* blade = world.Find("Blade")->GetComponent<Listener>();
    const Kill kill = GetParam();
    // Runs while the step is still handing out its enters, so colliders vanish from the world in
    // the middle of that work. The pairs still waiting must survive it.
    blade->onTriggerEnter = [&](Listener&, Collider& other) {
        if (kill == Kill::DestroyNow) world.DestroyImmediate(other.Object());
        else world.Destroy(other.Object());
    };
    for (const char* name : {"Rope1", "Rope2", "Rope3"}) {
        auto* rope = Make<SphereCollider>(name, {0, 0, 0});
        // At 0 and at 0.3 to either side, ropes of radius 0.1 lie wholly inside the blade, which
        // reaches 0.5 from its centre, and do not touch one another.
        rope->radius = 0.1f;
    }
    world.Find("Rope2")->GetTransform().SetPosition({0.3f, 0, 0});
    world.Find("Rope3")->GetTransform().SetPosition({-0.3f, 0, 0});
    Steps(1);

    // This list is complete for DestroyNow because the blade hears each enter before the rope
    // does: by the time the rope's turn comes it is gone. The exits belong to the same single step
    // in both variants.
    Lines expected = {"Blade:enter Rope1", "Blade:enter Rope2", "Blade:enter Rope3",
                      "Blade:exit Rope1",  "Blade:exit Rope2",  "Blade:exit Rope3"};
    if (kill == Kill::DestroyAtEndOfFrame) {
        // The ropes live to the end of the frame, so their side of the enter still arrives.
        for (const char* line : {"Rope1:enter Blade", "Rope2:enter Blade", "Rope3:enter Blade"})
            expected.push_back(line);
        // Take() returns sorted lines and the comparison depends on order, so additions to the
        // list have to be sorted in.
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(Take(), expected);
    Steps(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.ColliderCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, CutInCallback, ::testing::Values(Kill::DestroyAtEndOfFrame, Kill::DestroyNow), KillName);

TEST_F(PhysicsWorldTest, SwitchingOffAColliderWhoseEnterIsStillPendingSilencesItUntilItComesBack) {
    Make<BoxCollider>("Blade", {0, 0, 0}, true);
    SphereCollider* first = Make<SphereCollider>("First", {0.2f, 0, 0});
    SphereCollider* second = Make<SphereCollider>("Second", {-0.2f, 0, 0});
    SphereCollider* silenced = nullptr;
    world.Find("Blade")->GetComponent<Listener>()->onTriggerEnter = [&](Listener&, Collider& other) {
        // Only the first enter acts. Without this guard the second enter, after the collider is
        // switched back on, would switch off the other sphere and spoil the last expectation.
        if (silenced) return;
        // Silences whichever sphere has not been reported yet, so the test does not depend on
        // which enter comes first.
        silenced = &other == first ? second : first;
        silenced->SetEnabled(false);
    };
    Steps(1);
    const std::string heard = silenced == first ? "Second" : "First";
    // The silenced sphere overlapped the blade in this very step, yet neither its enter nor an
    // exit may appear: an enter that was never delivered has no exit to match.
    EXPECT_EQ(Take(), (Lines{"Blade:enter " + heard, heard + ":enter Blade"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());

    silenced->SetEnabled(true);
    Steps(1);
    const std::string back = heard == "First" ? "Second" : "First";
    EXPECT_EQ(Take(), (Lines{"Blade:enter " + back, back + ":enter Blade"}));
}

TEST_F(PhysicsWorldTest, BothSidesHearAnEnterEvenWhenTheFirstSwitchesItsColliderOff) {
    // A sliding scissor that meets a resting one switches its colliders off at once;
    // the resting one must still hear that it was struck.
    BoxCollider* blade = Make<BoxCollider>("Blade", {0, 0, 0}, true);
    Make<BoxCollider>("Resting", {0.2f, 0, 0});
    blade->Object()->GetComponent<Listener>()->onTriggerEnter = [blade](Listener&, Collider&) { blade->SetEnabled(false); };
    Steps(1);
    // Both sides hear the enter, and the exit the switch-off causes (the journal comes sorted).
    EXPECT_EQ(Take(), (Lines{"Blade:enter Resting", "Blade:exit Resting", "Resting:enter Blade", "Resting:exit Blade"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsWorldTest, DestroyingTheOtherSideFromItsOwnEnterCallbackDoesNotCrashOrRepeat) {
    // The solid's own listener destroys its object while hearing the enter.
    Make<SphereCollider>("Trigger", {0, 0, 0}, true);
    BoxCollider* solid = Make<BoxCollider>("Solid", {0.2f, 0, 0});
    solid->Object()->GetComponent<Listener>()->onTriggerEnter = [&](Listener& self, Collider&) {
        // The function being run is stored in the listener it destroys. Destroying is the last
        // thing both this callback and the Listener method calling it do, and it should stay last,
        // since self must not be used afterwards.
        world.DestroyImmediate(self.Object());
    };
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Solid:enter Trigger", "Trigger:enter Solid", "Trigger:exit Solid"}));
}

TEST_F(PhysicsWorldTest, MovingAnObjectAwayInsideACallbackEndsTheOverlapAtTheNextStep) {
    Make<BoxCollider>("Trigger", {0, 0, 0}, true);
    Make<BoxCollider>("Solid", {0.2f, 0, 0});
    world.Find("Trigger")->GetComponent<Listener>()->onTriggerEnter = [](Listener&, Collider& other) {
        // The move does not take back the enter in progress, so the solid still hears its side in
        // this step. The new position counts from the next one.
        other.GetTransform().SetPosition({10, 0, 0});
    };
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Solid:enter Trigger", "Trigger:enter Solid"}));
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Solid:exit Trigger", "Trigger:exit Solid"}));
}

TEST_F(PhysicsWorldTest, TurningATriggerSolidMidOverlapEndsTheTriggerOverlap) {
    BoxCollider* trigger = Make<BoxCollider>("Trigger", {0, 0, 0}, true);
    Make<BoxCollider>("Solid", {0.2f, 0, 0});
    Steps(1);
    Take();
    // A plain field write with no call to tell the world, so the next step has to notice the
    // change by itself. The shapes have not moved, so the exit comes from the change of kind
    // alone.
    trigger->isTrigger = false;  // two static solids: nothing more to report
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Solid:exit Trigger", "Trigger:exit Solid"}));
}

// ---------------------------------------------------------------- compound bodies

class CompoundBody : public PhysicsWorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CompoundBody, APartsOverlapsReachThePartAndTheBodyObject) {
    SceneObject* body = world.CreateObject("Body");
    body->GetTransform().SetPosition({0, 5, 0});
    auto* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->isKinematic = GetParam();
    // Without this the variant that is not kinematic would fall, and the part would drift from
    // where the probe waits.
    rigidbody->useGravity = false;
    Listen(body);
    // The position is local: under a body at (0, 5, 0) the part ends up at (2, 5, 0), exactly
    // where the probe is.
    Make<BoxCollider>("Part", {2, 0, 0}, false, &body->GetTransform());
    Make<SphereCollider>("Probe", {2, 5, 0}, true);
    Steps(1);
    // The body has no collider of its own but hears its part's overlap. The probe is told once,
    // and the collider it is given is the part's.
    EXPECT_EQ(Take(), (Lines{"Body:enter Probe", "Part:enter Probe", "Probe:enter Part"}));

    world.Find("Probe")->GetTransform().SetPosition({-5, 5, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Body:exit Probe", "Part:exit Probe", "Probe:exit Part"}));
}

// A collider put under a body, or taken out from under it, without moving in the world, is
// part of that body from the next step on: its overlap with the body's own part ends, and
// starts again once it is out.
TEST_P(CompoundBody, AColliderPutUnderABodyBecomesOneOfItsParts) {
    SceneObject* body = world.CreateObject("Body");
    body->GetTransform().SetPosition({0, 5, 0});
    auto* rigidbody = body->AddComponent<Rigidbody>();
    rigidbody->isKinematic = GetParam();
    rigidbody->useGravity = false;
    Make<BoxCollider>("Part", {0, 0, 0}, false, &body->GetTransform());
    SphereCollider* sensor = Make<SphereCollider>("Sensor", {0.3f, 5, 0}, true);
    Steps(1);
    // The body has no listener here, so only the two colliders' own sides show.
    ASSERT_EQ(Take(), (Lines{"Part:enter Sensor", "Sensor:enter Part"}));

    sensor->GetTransform().SetParent(&body->GetTransform(), true);  // its place in the world stays
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Part:exit Sensor", "Sensor:exit Part"}));

    sensor->GetTransform().SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Part:enter Sensor", "Sensor:enter Part"}));
}

INSTANTIATE_TEST_SUITE_P(KinematicOrNot, CompoundBody, ::testing::Bool());

TEST_F(PhysicsWorldTest, PartsOfOneBodyNeverPairUp) {
    SceneObject* body = world.CreateObject("Body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(body);
    Make<BoxCollider>("Solid", {0, 0, 0}, false, &body->GetTransform());
    // A trigger overlapping a solid would normally be reported; the shared body above them is the
    // only reason for silence. The body listens as well, so a report sent only to it would show
    // up.
    Make<BoxCollider>("Sensor", {0.2f, 0, 0}, true, &body->GetTransform());
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

// ---------------------------------------------------------------- ray casts

class RayCastTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        // Along +z: a trigger at 3, then boxes at 5 (layer 1), 10 (layer 2) and 15 (layer 2), each 1 deep.
        Make<BoxCollider>("Gate", {0, 0, 3}, true);
        // The row's near faces lie at z = 2.5 for Gate, 4.5 for Near, 9.5 for Mid, a sphere, and
        // 14 for Far, a capsule. The distances expected below are measured to these faces, so
        // moving or resizing one of them changes many cases at once.
        Make<BoxCollider>("Near", {0, 0, 5})->Object()->SetLayer(1);
        Make<SphereCollider>("Mid", {0, 0, 10})->Object()->SetLayer(2);
        Make<CapsuleCollider>("Far", {0, 0, 15})->Object()->SetLayer(2);
        world.Find("Far")->GetComponent<CapsuleCollider>()->direction = 2;  // 2 long along z
    }
};

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    unsigned mask;
    bool triggers;
    const char* hit;  // null: no hit
    float distance;
};

class RayCases : public RayCastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, FindTheNearestHitThatCounts) {
    const RayCase& c = GetParam();
    std::optional<RaycastHit> hit = physics.RayCast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    if (!c.hit) {
        // The name is streamed only when the check fails, which is when hit holds a value, so an
        // empty result is not dereferenced.
        EXPECT_FALSE(hit.has_value()) << hit->object->Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), c.hit);
    EXPECT_EQ(hit->collider, hit->object->GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    // Some directions are not of unit length, while the reported distance is in world units. The
    // zero direction never gets this far, because its case expects no hit and returns above.
    const glm::vec3 unit = glm::normalize(c.direction);
    EXPECT_NEAR(glm::distance(hit->point, c.origin + unit * c.distance), 0.0f, 2e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, -unit), 1.0f, 1e-3f);  // every face here meets the ray square on
}

constexpr unsigned kAll = Layers::kAllLayers;
// Every bit set except the one for layer 1, which is Near's.
constexpr unsigned kNotLayer1 = ~(1u << 1);

// A ray that starts inside a collider passes over it and reports the next one: from z = 5 inside
// Near, Mid's face at 9.5 is 4.5 away, and backwards from 15.5 inside Far, Mid's other side at
// 10.5 is 5.0 away. The limits of 4.4 and 4.6 lie on either side of Near's distance of 4.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCases,
    ::testing::Values(RayCase{"NearestOfSeveral", {0, 0, 0}, {0, 0, 1}, 100, kAll, false, "Near", 4.5f},
                      RayCase{"TriggersIncluded", {0, 0, 0}, {0, 0, 1}, 100, kAll, true, "Gate", 2.5f},
                      RayCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, 100, kAll, false, "Near", 4.5f},
                      RayCase{"StopsShortOfMaxDistance", {0, 0, 0}, {0, 0, 1}, 4.4f, kAll, false, nullptr, 0},
                      RayCase{"JustReaches", {0, 0, 0}, {0, 0, 1}, 4.6f, kAll, false, "Near", 4.5f},
                      RayCase{"LayerMaskSkipsNear", {0, 0, 0}, {0, 0, 1}, 100, kNotLayer1, false, "Mid", 9.5f},
                      RayCase{"MaskOfNothing", {0, 0, 0}, {0, 0, 1}, 100, 0u, true, nullptr, 0},
                      RayCase{"FromInsideABoxHitsTheNext", {0, 0, 5}, {0, 0, 1}, 100, kAll, false, "Mid", 4.5f},
                      RayCase{"FromInsideASphereHitsTheNext", {0, 0, 10}, {0, 0, 1}, 100, kAll, false, "Far", 4.0f},
                      RayCase{"FromInsideACapsuleBackwards", {0, 0, 15.5f}, {0, 0, -1}, 100, kAll, false, "Mid", 5.0f},
                      RayCase{"FromInsideATriggerHitsBeyond", {0, 0, 3}, {0, 0, 1}, 100, kAll, true, "Near", 1.5f},
                      RayCase{"PointingAway", {0, 0, 0}, {0, 0, -1}, 100, kAll, true, nullptr, 0},
                      RayCase{"FromTheSide", {-10, 0, 5}, {1, 0, 0}, 100, kAll, true, "Near", 9.5f},
                      RayCase{"InfiniteReach", {0, 0, -1000}, {0, 0, 1}, INFINITY, kAll, false, "Near", 1004.5f},
                      RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, kAll, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayCastTest, RayCastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits = physics.RayCastAll({0, 0, 0}, {0, 0, 1}, 100);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.object->Name());
    EXPECT_EQ(names, (Lines{"Gate", "Near", "Mid", "Far"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[3].distance, 14.0f, 2e-3f);
    EXPECT_EQ(physics.RayCastAll({0, 0, 0}, {0, 0, 1}, 100, kAll, false).size(), 3u);
    // A limit of 9.6 still takes in Mid at 9.5 and leaves out Far at 14.
    EXPECT_EQ(physics.RayCastAll({0, 0, 0}, {0, 0, 1}, 9.6f).size(), 3u);
}

TEST_F(RayCastTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    // Lets physics take in the old places first, so that an answer from stale data would differ.
    // Nothing steps after this; the queries must pick up the move, the switch-off and the new size
    // themselves.
    Steps(1);
    world.Find("Near")->GetTransform().SetPosition({0, 0, 8});
    world.Find("Gate")->GetComponent<BoxCollider>()->SetEnabled(false);
    std::optional<RaycastHit> hit = physics.RayCast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "Near");
    EXPECT_NEAR(hit->distance, 7.5f, 2e-3f);
    EXPECT_EQ(physics.RayCast(Ray{{0, 0, 0}, {0, 0, 1}}, 100)->object, hit->object);

    world.Find("Near")->GetComponent<BoxCollider>()->size = {1, 1, 3};  // code edits the size
    hit = physics.RayCast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    // Near is centred at 8 and now 3 deep, so its face is at 8 - 1.5 = 6.5.
    EXPECT_NEAR(hit->distance, 6.5f, 2e-3f);
}

TEST_F(RayCastTest, TurnedAndScaledShapesAreHitWhereTheyAre) {
    SceneObject* wall = world.CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 0, -6});
    wall->GetTransform().SetLocalEulerAngles({0, 90, 0});  // its local x now runs along world -z
    wall->GetTransform().SetLocalScale({2, 1, 1});
    wall->AddComponent<BoxCollider>()->size = {1, 1, 10};  // 2 deep along world z after scale and turn
    std::optional<RaycastHit> hit = physics.RayCast({0, 0, 0}, {0, 0, -1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    // The wall's face is at -6 + 1 = -5. Without the turn its 10-long side would lie along the ray
    // and the distance would be 1; without the scale it would be 5.5.
    EXPECT_NEAR(hit->distance, 5.0f, 2e-3f);
    EXPECT_NEAR(hit->normal.z, 1.0f, 1e-3f);
}

// ---------------------------------------------------------------- sphere overlaps

TEST_F(RayCastTest, OverlapSphereFindsWhatTouchesTheBall) {
    auto names = [](const std::vector<Collider*>& found) {
        Lines out;
        for (Collider* c : found) out.push_back(c->Object()->Name());
        return out;
    };
    // The ball spans 3.4 to 4.6 along z, past Gate's far face at 3.5 and Near's at 4.5. With
    // radius 0.4 it spans 3.6 to 4.4 and fits between them. The lists are compared in order, so
    // the order of the results matters as well.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 4}, 0.6f)), (Lines{"Gate", "Near"}));
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 4}, 0.6f, kAll, false)), (Lines{"Near"}));
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 4}, 0.4f)), (Lines{}));
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 12}, 20.0f, 1u << 2)), (Lines{"Mid", "Far"}));
    // The ball touches no part of Mid's surface, so overlap has to count the inside of a shape
    // too.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 10}, 0.01f)), (Lines{"Mid"}));  // wholly inside
}

}  // namespace
