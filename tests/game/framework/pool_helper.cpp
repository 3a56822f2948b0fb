// PoolHelper: pool keys, pools made on first use and at start-up, freeing
// every pool, and pools that outlive a reload of the main scene.
#include "game/framework/pool_helper.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/scene_file.hpp"
#include "game/framework/poolable_object.hpp"
#include "tests/game/framework/pool_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Pooling::ObjectPool;
using Halvane::Scripts::Pooling::PoolableObject;
using pool_testing::PoolWorld;

namespace {

class PoolHelperTest : public PoolWorld {
protected:
    // Free copies count as well, since inactive objects stay in the root list. A copy parented
    // under another object isn't counted.
    int RootsNamed(const std::string& name) const {
        return static_cast<int>(std::count_if(world.Roots().begin(), world.Roots().end(),
                                              [&](const Transform* t) { return t->Object()->Name() == name; }));
    }
};

// One row of the key table. The name is taken from poolName if it isn't empty, else from the
// object's PoolableObject if that has one, else from the object itself, and is then stripped to
// give the key.
struct KeyCase {
    const char* objectName;
    const char* poolableName;  // null: no PoolableObject
    const char* poolName;
    const char* key;
};
// GoogleTest finds this by overload and shows the object name for a failing row, where it would
// otherwise print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.objectName; }

class PoolKeyTest : public PoolHelperTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PoolKeyTest, NamesLoseCloneSpacesAndOneMarks) {
    const KeyCase& c = GetParam();
    SceneObject* object = world.CreateTemplateObject(c.objectName);
    if (c.poolableName) object->AddComponent<PoolableObject>()->PoolName = c.poolableName;
    EXPECT_EQ(PoolHelper::PoolKey(*object, c.poolName), c.key);
}

// "(Clone)", spaces and "(1)" are removed wherever the rows have them, and nothing else is: "Coin
// (1)" becomes "Coin", while "Coin (2)" loses only its space and gives "Coin(2)". Case matters, so
// "coin(clone)" stays whole. In the last row all three names are present and "Loot (1)" wins,
// giving "Loot".
INSTANTIATE_TEST_SUITE_P(
    Names, PoolKeyTest,
    ::testing::Values(KeyCase{"Coin", nullptr, "", "Coin"}, KeyCase{"Coin(Clone)", nullptr, "", "Coin"},
                      KeyCase{"Coin (1)", nullptr, "", "Coin"}, KeyCase{"Big Coin(Clone)", nullptr, "", "BigCoin"},
                      KeyCase{"Coin (2)", nullptr, "", "Coin(2)"},
                      KeyCase{"Coin(Clone)(Clone)", nullptr, "", "Coin"},
                      KeyCase{"coin(clone)", nullptr, "", "coin(clone)"},
                      KeyCase{"Gem(Clone)", "", "", "Gem"},
                      KeyCase{"Gem(Clone)", "Shiny Stone", "", "ShinyStone"},
                      KeyCase{"Gem(Clone)", "Shiny Stone", "Loot (1)", "Loot"}));

TEST_F(PoolHelperTest, ATemplateAndItsCopyShareAPoolButNumberTwoGetsItsOwn) {
    PoolHelper* registry = PoolHelper::Instance();
    SceneObject* coin = world.CreateTemplateObject("Coin");
    auto pool = registry->GetPool(coin);
    SceneObject* copy = pool->Get();
    EXPECT_EQ(copy->Name(), "Coin(Clone)");
    // The copy's name "Coin(Clone)" reduces to the key "Coin", so asking with a copy leads back to
    // the pool that made it.
    EXPECT_EQ(registry->GetPool(copy), pool);

    SceneObject* second = world.CreateTemplateObject("Coin (2)");
    auto other = registry->GetPool(second);
    EXPECT_NE(other, pool);
    EXPECT_EQ(other->Template(), second);
    EXPECT_EQ(registry->PoolCount(), 2);
    EXPECT_EQ(registry->GetPool(nullptr), nullptr);
}

class PoolInitialCountTest : public PoolHelperTest, public ::testing::WithParamInterface<int> {};

TEST_P(PoolInitialCountTest, ANewPoolStartsWithInitialObjectCountCopies) {
    PoolHelper* registry = PoolHelper::Instance();
    // Must be set before GetPool, because the pool is filled while that call creates it.
    registry->InitialObjectCount = GetParam();
    auto pool = registry->GetPool(world.CreateTemplateObject("Coin"));
    EXPECT_EQ(pool->FreeCount(), GetParam());
    EXPECT_EQ(RootsNamed("Coin(Clone)"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Counts, PoolInitialCountTest, ::testing::Values(0, 1, 3));

// Asks for its own pool while it wakes up, as a pooled spawner would.
class SelfPooler : public Component {
public:
    std::shared_ptr<ObjectPool> found;
    // Runs while the registry is still filling the pool. Object() is then "Crate(Clone)", whose
    // key is "Crate", so the call comes back into the registry for the same key. The pool has to
    // be registered before it is filled, or each copy would start another pool and fill that one
    // too.
    void Awake() override { found = PoolHelper::Instance()->GetPool(Object()); }
};

TEST_F(PoolHelperTest, ACopyThatAsksForItsPoolWhileBeingMadeGetsThePoolBeingFilled) {
    ComponentRegistry::Shared().Register<SelfPooler>("PoolSelfPooler");
    PoolHelper* registry = PoolHelper::Instance();
    registry->InitialObjectCount = 2;
    SceneObject* crate = world.CreateTemplateObject("Crate");
    crate->AddComponent<SelfPooler>();
    auto pool = registry->GetPool(crate);
    EXPECT_EQ(registry->PoolCount(), 1);
    EXPECT_EQ(pool->FreeCount(), 2);
    EXPECT_EQ(RootsNamed("Crate(Clone)"), 2);
}

TEST_F(PoolHelperTest, StartingObjectsHaveTheirPoolsAsSoonAsTheRegistryWakes) {
    SceneObject* coin = world.CreateTemplateObject("Coin");
    SceneObject* spark = world.CreateTemplateObject("Spark");
    SceneObject* holder = world.CreateObject("Pools");
    // Switched off so that adding the component doesn't wake it yet. The registry reads its count
    // and starting objects in Awake, which SetActive(true) runs once both are set.
    holder->SetActive(false);
    auto* registry = holder->AddComponent<PoolHelper>();
    registry->InitialObjectCount = 2;
    registry->StartingObjects = {coin, spark};
    holder->SetActive(true);

    EXPECT_EQ(PoolHelper::Instance(), registry);
    EXPECT_EQ(registry->PoolCount(), 2);
    // Checked before the test asks for any pool, so these copies can only come from the registry's
    // waking.
    EXPECT_EQ(RootsNamed("Coin(Clone)"), 2);
    EXPECT_EQ(RootsNamed("Spark(Clone)"), 2);
    EXPECT_EQ(registry->GetPool(coin)->FreeCount(), 2);
}

TEST_F(PoolHelperTest, FreePoolsPutsEveryCoinAndSparkInPlayBackForReuse) {
    PoolHelper* registry = PoolHelper::Instance();
    auto coins = registry->GetPool(world.CreateTemplateObject("Coin"));
    auto sparks = registry->GetPool(world.CreateTemplateObject("Spark"));
    SceneObject* level = world.CreateObject("Level");
    std::vector<SceneObject*> inPlay;
    for (int i = 0; i < 3; ++i) inPlay.push_back(coins->Get({float(i), 0, 0}));
    for (int i = 0; i < 2; ++i) inPlay.push_back(sparks->Get({0, float(i), 0}));
    // Puts one coin under the level, so FreePools also has to detach a copy that was moved away
    // from the root.
    inPlay[1]->GetTransform().SetParent(&level->GetTransform(), true);
    Run(0.1f);

    registry->FreePools();
    for (SceneObject* copy : inPlay) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    }
    EXPECT_EQ(coins->FreeCount(), 3);
    EXPECT_EQ(sparks->FreeCount(), 2);

    // An unchanged object count proves that both Gets reuse old copies and create nothing.
    const std::size_t objects = world.ObjectCount();
    SceneObject* coin = coins->Get();
    SceneObject* spark = sparks->Get();
    EXPECT_EQ(world.ObjectCount(), objects);
    // The first three entries of inPlay are coins and the last two sparks. Searching only the
    // matching part shows that the pools didn't mix their copies.
    EXPECT_NE(std::find(inPlay.begin(), inPlay.begin() + 3, coin), inPlay.begin() + 3);
    EXPECT_NE(std::find(inPlay.begin() + 3, inPlay.end(), spark), inPlay.end());
}

TEST_F(PoolHelperTest, APoolWhoseTemplateWasDestroyedTakesTheNextOneAskedForUnderItsKey) {
    PoolHelper* registry = PoolHelper::Instance();
    // With no copies made in advance, Get has to instantiate from the template, so a destroyed
    // template shows up at once as null.
    registry->InitialObjectCount = 0;
    SceneObject* first = world.CreateTemplateObject("Coin");
    auto pool = registry->GetPool(first);
    world.DestroyImmediate(first);
    EXPECT_EQ(pool->Get(), nullptr);

    SceneObject* second = world.CreateTemplateObject("Coin");
    // The key "Coin" is the same, so the registry returns the old pool, and the pool takes the
    // second object in place of its dead template.
    EXPECT_EQ(registry->GetPool(second), pool);
    EXPECT_EQ(pool->Template(), second);
    EXPECT_NE(pool->Get(), nullptr);
}

// The main scene: a hidden prototype coin, the registry that pools it, and a level holder.
const char* kMainScene = R"({"objects": [
  {"name": "Prototypes", "active": false, "children": [
    {"name": "Coin", "components": [{"type": "Recorder", "label": "Coin"}, {"type": "PoolableObject"}]}]},
  {"name": "Pools", "components": [
    {"type": "PoolHelper", "InitialObjectCount": 2, "StartingObjects": ["Prototypes/Coin"]}]},
  {"name": "LevelRoot", "components": [{"type": "Die"}]}
]})";

TEST_F(PoolHelperTest, CopiesTakenByAReloadAreDroppedAndFreshOnesAreMade) {
    // The scene goes to a file because a reload loads it again from its path.
    const std::string scene = testing_support::WriteTempFile("Main.json", kMainScene);
    world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    ASSERT_TRUE(world.LoadMainScene(scene));
    PoolHelper* registry = PoolHelper::Instance();
    ASSERT_EQ(registry->PoolCount(), 1);
    auto pool = registry->GetPool(registry->StartingObjects.at(0).Get());
    ASSERT_EQ(pool->FreeCount(), 2);
    // Three copies meet the reload in different states: one under the level, one loose in play and
    // one free. The pool starts with 2 free, both Gets use those up, and the freed spare, made
    // outside the pool, is then its only free copy.
    Ref<SceneObject> inLevel = pool->Get();
    inLevel->GetTransform().SetParent(&world.Find("LevelRoot")->GetTransform(), true);
    Ref<SceneObject> loose = pool->Get({0, 3, 0});
    Ref<SceneObject> spare = world.Instantiate(*registry->StartingObjects.at(0).Get());
    pool->Free(spare.Get());
    Run(0.1f);

    world.ReloadMainScene();
    // One frame lets the reloaded scene's own registry, a copy of the surviving singleton, be
    // destroyed.
    Run(1.0f / 60.0f);
    EXPECT_EQ(world.SceneLoadCount(), 2);
    EXPECT_EQ(PoolHelper::Instance(), registry);
    EXPECT_EQ(registry->PoolCount(), 1);
    EXPECT_FALSE(inLevel);
    EXPECT_FALSE(loose);
    EXPECT_FALSE(spare);
    EXPECT_EQ(RootsNamed("Coin(Clone)"), 0);  // the reloaded scene's own registry made none
    // The destroyed spare may no longer count as free, or the next Get would hand out a dead
    // object.
    EXPECT_FALSE(pool->HasFreeInstance());
    // Run with all the old copies gone, to show that the pool doesn't touch destroyed objects when
    // it gathers them in.
    registry->FreePools();

    // Nothing is free, so this copy must be made from the template, which therefore has to be
    // alive after the reload. The label confirms that it came from the scene's Coin.
    SceneObject* fresh = pool->Get({1, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    EXPECT_EQ(fresh->GetComponent<testing_support::Recorder>()->label, "Coin");
    // The PoolableObject finds its pool before its first frame. Without this run its Destroy would
    // have nowhere to give the copy back to.
    Run(0.1f);
    EXPECT_EQ(fresh->GetComponent<PoolableObject>()->Pool(), pool);
    fresh->GetComponent<PoolableObject>()->Destroy();
    EXPECT_TRUE(pool->IsFree(fresh));
}

}  // namespace
