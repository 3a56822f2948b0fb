// ObjectPool: handing out, giving back, emptied "Root" holders, and copies or
// templates that the scene took away meanwhile.
#include "game/framework/object_pool.hpp"

#include <algorithm>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "game/framework/die.hpp"
#include "tests/game/framework/pool_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Pooling::ObjectPool;
using pool_testing::PoolWorld;

namespace {

// Shows the free stack, bottom first, to check the order copies come back in.
class OpenPool : public ObjectPool {
public:
    using ObjectPool::ObjectPool;
    // The last element is the top of the stack, the copy that the next Get should hand out.
    std::vector<SceneObject*> FreeStack() const {
        std::vector<SceneObject*> out;
        for (const auto& ref : FreeInstances) out.push_back(ref.Get());
        return out;
    }
};

// Remembers where its object stood when it was activated.
class PlaceProbe : public Component {
public:
    // Starts at a place no test uses, so a probe that was never activated cannot pass for one seen
    // at the origin.
    glm::vec3 seenAtEnable{-1.0f};
    void OnEnable() override { seenAtEnable = GetTransform().Position(); }
};

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// q and -q are the same rotation, so the sign of the dot product is dropped before it is compared
// with 1.
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class ObjectPoolTest : public PoolWorld {};

TEST_F(ObjectPoolTest, InitialCopiesGoOutLastPushedFirstThenTheFourthIsNew) {
    SceneObject* coin = MakeTemplate("Coin");
    OpenPool pool(coin, 3);
    // Taken before the first Get, which removes entries from the stack.
    const std::vector<SceneObject*> stack = pool.FreeStack();
    ASSERT_EQ(stack.size(), 3u);
    for (SceneObject* copy : stack) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Name(), "Coin(Clone)");
        EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    }
    // Counted after the pool has made its three copies, so the first three Gets must leave it
    // unchanged and the fourth must raise it by exactly one.
    const std::size_t objects = world.ObjectCount();

    EXPECT_EQ(pool.Get(), stack[2]);
    EXPECT_EQ(pool.Get(), stack[1]);
    EXPECT_EQ(pool.Get(), stack[0]);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_FALSE(pool.HasFreeInstance());

    SceneObject* fourth = pool.Get();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), fourth), 0);
    EXPECT_TRUE(fourth->ActiveInHierarchy());
    EXPECT_EQ(world.ObjectCount(), objects + 1);
}

class PoolEmptyStartTest : public ObjectPoolTest, public ::testing::WithParamInterface<int> {};

// The object count proves that the constructor made nothing, and one OnEnable proves that the
// first Get both made the copy and activated it once.
TEST_P(PoolEmptyStartTest, NoCopiesUntilTheFirstGetMakesOne) {
    SceneObject* coin = MakeTemplate("Coin");
    const std::size_t objects = world.ObjectCount();
    ObjectPool pool(coin, GetParam());
    EXPECT_FALSE(pool.HasFreeInstance());
    EXPECT_EQ(world.ObjectCount(), objects);

    SceneObject* copy = pool.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(world.ObjectCount(), objects + 1);
    EXPECT_EQ(Count("Coin:OnEnable"), 1);
}

// A negative count behaves as 0 and is not an error.
INSTANTIATE_TEST_SUITE_P(ZeroOrLess, PoolEmptyStartTest, ::testing::Values(0, -3));

struct PlaceCase {
    const char* name;
    int arguments;  // 0, 1 or 2
    glm::vec3 position;
    glm::quat rotation;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PoolPlacementTest : public ObjectPoolTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PoolPlacementTest, ACopyIsActivatedWhereItLastWasThenPlaced) {
    ComponentRegistry::Shared().Register<PlaceProbe>("PoolPlaceProbe");
    SceneObject* coin = MakeTemplate("Coin");
    coin->AddComponent<PlaceProbe>();
    ObjectPool pool(coin, 1);
    // Leaves the pool's only copy at a far place with a tilt, so the next Get must hand out this
    // same copy and has an old pose to replace.
    SceneObject* copy = pool.Get(glm::vec3(9, 9, 9), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    pool.Free(copy);

    const PlaceCase& c = GetParam();
    // The three forms of Get differ only in what they default: without a position the copy goes to
    // the origin, and without a rotation it is turned upright.
    SceneObject* again = c.arguments == 0   ? pool.Get()
                         : c.arguments == 1 ? pool.Get(c.position)
                                            : pool.Get(c.position, c.rotation);
    ASSERT_EQ(again, copy);
    EXPECT_TRUE(again->ActiveSelf());
    // Fixes the order of the steps: OnEnable runs while the copy is still at its old place and the
    // new pose is set afterwards. A component that reads its position in OnEnable therefore sees
    // the previous one.
    EXPECT_TRUE(Near(again->GetComponent<PlaceProbe>()->seenAtEnable, glm::vec3(9, 9, 9)));
    EXPECT_TRUE(Near(again->GetTransform().Position(), c.position));
    // In the forms without a rotation this shows that the 45 degree tilt from the earlier use is
    // gone.
    EXPECT_TRUE(Near(again->GetTransform().Rotation(), c.rotation));
}

// This constructor takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1, 0, 0, 0);
INSTANTIATE_TEST_SUITE_P(
    Forms, PoolPlacementTest,
    ::testing::Values(PlaceCase{"Origin", 0, glm::vec3(0), kIdentity},
                      PlaceCase{"Position", 1, glm::vec3(1, 2, 3), kIdentity},
                      PlaceCase{"PositionAndRotation", 2, glm::vec3(-4, 0, 7),
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPoolTest, FreeingTwiceLeavesOneEntry) {
    ObjectPool pool(MakeTemplate("Coin"), 0);
    SceneObject* copy = pool.Get();
    pool.Free(copy);
    // A second entry for the same copy would let two later Gets hand one object to two users. The
    // second call must change nothing, which is why only one OnDisable is counted.
    pool.Free(copy);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(Count("Coin:OnDisable"), 1);
    EXPECT_EQ(pool.Get(), copy);
    SceneObject* next = pool.Get();
    EXPECT_NE(next, copy);
    EXPECT_TRUE(copy->ActiveSelf());
}

// The copy has been handed out twice by the time FreeAll runs. If the pool had noted it once for
// each Get, it could be pushed twice here; it must end up free exactly once.
TEST_F(ObjectPoolTest, FreeAllAfterGetFreeGetLeavesTheCopyFreeOnce) {
    ObjectPool pool(MakeTemplate("Coin"), 1);
    SceneObject* copy = pool.Get();
    pool.Free(copy);
    ASSERT_EQ(pool.Get(), copy);
    pool.FreeAll();
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_TRUE(pool.IsFree(copy));
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(ObjectPoolTest, FreeAllGivesBackEveryCopyInPlayAndLeavesFreeOnesAlone) {
    ObjectPool pool(MakeTemplate("Coin"), 2);
    SceneObject* a = pool.Get();
    SceneObject* b = pool.Get();
    // The third Get goes past the two initial copies. The copy made for it belongs to the pool
    // like the others, so FreeAll must bring the count to 3.
    SceneObject* c = pool.Get();
    pool.Free(b);
    // Drops the OnDisable that freeing b has just caused, so the count below covers FreeAll alone:
    // one each for a and c.
    testing_support::Journal().clear();
    pool.FreeAll();
    EXPECT_EQ(pool.FreeCount(), 3);
    for (SceneObject* copy : {a, b, c}) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(Count("Coin:OnDisable"), 2);  // b was free already
}

TEST_F(ObjectPoolTest, FreeUnparentsKeepingTheWorldPose) {
    ObjectPool pool(MakeTemplate("Coin"), 1);
    SceneObject* holder = world.CreateObject("Shelf");
    holder->GetTransform().SetPosition({5, 0, 0});
    holder->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    SceneObject* copy = pool.Get({7, 1, 0});
    // Under a moved and turned holder the copy's local pose differs from its world pose. Dropping
    // the parent while keeping the local values would make it jump, which the comparisons after
    // Free would catch.
    copy->GetTransform().SetParent(&holder->GetTransform(), true);
    const glm::vec3 position = copy->GetTransform().Position();
    const glm::quat rotation = copy->GetTransform().Rotation();

    pool.Free(copy);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Near(copy->GetTransform().Position(), position));
    EXPECT_TRUE(Near(copy->GetTransform().Rotation(), rotation));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(pool.IsFree(copy));
}

struct HolderCase {
    const char* name;
    const char* holderName;
    bool withDie;
    // When set, the second copy is never freed, so the holder keeps a child and must survive.
    bool otherChild;
    bool destroyed;
};
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

class PoolRootHolderTest : public ObjectPoolTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(PoolRootHolderTest, OnlyAnEmptiedRootWithDieIsDestroyedAtOnce) {
    const HolderCase& c = GetParam();
    ObjectPool pool(MakeTemplate("Coin"), 2);
    SceneObject* holder = world.CreateObject(c.holderName);
    if (c.withDie) holder->AddComponent<Die>();
    SceneObject* first = pool.Get();
    first->GetTransform().SetParent(&holder->GetTransform(), true);
    SceneObject* second = pool.Get();
    second->GetTransform().SetParent(&holder->GetTransform(), true);
    pool.Free(first);
    // The reference turns empty once the holder is destroyed, so its fate can be checked without
    // touching a raw pointer that may dangle.
    Ref<SceneObject> kept(holder);
    ASSERT_TRUE(kept);  // a child is left

    if (!c.otherChild) pool.Free(second);
    // No frame runs between the last Free and this check, so a destruction put off to the end of
    // the frame would fail.
    EXPECT_EQ(!kept, c.destroyed);
    // The copies must have left the holder before it is destroyed, or they would go with it and
    // could not be free here.
    EXPECT_TRUE(pool.IsFree(first));
    EXPECT_EQ(pool.IsFree(second), !c.otherChild);
}

// The holder goes only if three things hold together: its name contains "Root" anywhere, it has a
// Die component and no child is left. Case matters, so "Levelroot" stays.
INSTANTIATE_TEST_SUITE_P(
    Holders, PoolRootHolderTest,
    ::testing::Values(HolderCase{"LevelRootWithDie", "LevelRoot", true, false, true},
                      HolderCase{"RootAnywhereInTheName", "CoinsRootA", true, false, true},
                      HolderCase{"LevelWithDie", "Level", true, false, false},
                      HolderCase{"LowerCaseRoot", "Levelroot", true, false, false},
                      HolderCase{"LevelRootWithoutDie", "LevelRoot", false, false, false},
                      HolderCase{"LevelRootWithAChildLeft", "LevelRoot", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPoolTest, ACopyUnderAnInactiveParentIsNotWokenWhenFreed) {
    ObjectPool pool(MakeTemplate("Coin"), 1);
    SceneObject* shelf = world.CreateObject("Shelf");
    SceneObject* copy = pool.Get();
    copy->GetTransform().SetParent(&shelf->GetTransform(), true);
    // Already disables the copy through its parent, so its OnDisable belongs to this line and is
    // cleared from the journal next.
    shelf->SetActive(false);
    testing_support::Journal().clear();

    pool.Free(copy);
    // The copy must be switched off before it is unparented. The other way round it would leave
    // the inactive shelf while still active itself, wake for a moment and log an OnEnable and an
    // OnDisable.
    EXPECT_TRUE(testing_support::Journal().empty());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(pool.IsFree(copy));
}

TEST_F(ObjectPoolTest, CopiesDestroyedMeanwhileAreNeverHandedOutOrFreedAgain) {
    ObjectPool pool(MakeTemplate("Coin"), 2);
    SceneObject* inPlay = pool.Get();
    SceneObject* spare = pool.Get();
    pool.Free(spare);
    pool.Free(inPlay);  // top of the stack
    Ref<SceneObject> spareRef(spare);
    world.DestroyImmediate(inPlay);
    // The destroyed copy was the top entry, yet the count covers only living ones: 2 freed less 1
    // destroyed.
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_TRUE(pool.HasFreeInstance());

    // Get must pass over the dead top entry and hand out the living one beneath it.
    EXPECT_EQ(pool.Get(), spareRef.Get());
    world.Destroy(spare);  // destroyed while in play, at the end of the frame
    Run(1.0f / 60.0f);
    // The copy in play was destroyed by the end of that frame, so FreeAll has nothing left to give
    // back and must not push the dead one.
    pool.FreeAll();
    EXPECT_EQ(pool.FreeCount(), 0);

    SceneObject* fresh = pool.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Alive());
    EXPECT_TRUE(fresh->ActiveInHierarchy());
}

// Losing the template stops new copies but not the reuse of old ones: the one initial copy goes
// out, the next Get gives null, and once freed the same copy can go out again.
TEST_F(ObjectPoolTest, AfterItsTemplateIsDestroyedAPoolHandsOutWhatItHasThenNothing) {
    SceneObject* coin = MakeTemplate("Coin");
    ObjectPool pool(coin, 1);
    world.DestroyImmediate(coin);
    EXPECT_EQ(pool.Template(), nullptr);
    SceneObject* last = pool.Get();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(pool.Get(), nullptr);
    pool.Free(last);
    EXPECT_EQ(pool.Get(), last);
}

TEST_F(ObjectPoolTest, ALiveTemplateIsCopiedSoThePoolOutlivesIt) {
    SceneObject* gem = world.CreateObject("Gem");
    gem->AddComponent<testing_support::Recorder>()->label = "Gem";
    gem->GetTransform().SetLocalScale(glm::vec3(2.0f));
    ObjectPool pool(gem, 1);
    EXPECT_TRUE(gem->ActiveSelf());  // the scene's own object is left as it was
    world.DestroyImmediate(gem);

    ASSERT_NE(pool.Template(), nullptr);
    EXPECT_TRUE(pool.Template()->IsTemplate());
    // Uses up the copy made while the gem was alive, so the next Get has to make one from the
    // pool's own template.
    pool.Get();
    SceneObject* made = pool.Get();
    ASSERT_NE(made, nullptr);
    // The name carries one "(Clone)" and not two, although this is a copy of the pool's copy.
    EXPECT_EQ(made->Name(), "Gem(Clone)");
    EXPECT_EQ(made->GetComponent<testing_support::Recorder>()->label, "Gem");
    EXPECT_TRUE(Near(made->GetTransform().LocalScale(), glm::vec3(2.0f)));
}

TEST_F(ObjectPoolTest, WithoutATemplateAPoolMakesNothing) {
    const std::size_t objects = world.ObjectCount();
    // Asks for three copies with nothing to copy from: the constructor must make none, and Get
    // must answer null.
    ObjectPool pool(nullptr, 3);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(ObjectPoolTest, FreeIgnoresNullAndTemplates) {
    SceneObject* coin = MakeTemplate("Coin");
    ObjectPool pool(coin, 1);
    pool.Free(nullptr);
    pool.Free(coin);  // a template is never in play
    // The one free copy is the initial one; neither call may add an entry, or a later Get could
    // hand out null or the template itself.
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_FALSE(pool.IsFree(coin));
}

}  // namespace
