// One manager for the whole run: the accessor finds or creates it, the first
// instance survives reloads with its whole hierarchy, later copies go away.
#include "game/framework/persistent_singleton.hpp"

#include <gtest/gtest.h>

#include "engine/data/component_registry.hpp"
#include "tests/game/data/data_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Managers::PersistentSingleton;

namespace {

// SetUp zeroes it for the fixture's tests, so each of them counts from its own scene load and not
// from what ran before.
int g_awakes = 0;  // Awake calls of every Keeper, copies included

// A manager with one field the scene can set and one it can't. Together they show which object a
// test is looking at: the label tells what the scene data said, the counter whether this is still
// the same object.
class Keeper : public PersistentSingleton<Keeper> {
public:
    std::string label = "?";
    // Left out of Reflect, so scene data can't set it. A value other than 0 was put there by a
    // test, which proves the object came through a reload and wasn't made anew.
    int counter = 0;

    void Awake() override {
        // The base call decides whether this instance stays or is a copy to destroy. It returns in
        // both cases, so the count goes up for a doomed copy too.
        PersistentSingleton<Keeper>::Awake();
        ++g_awakes;
    }
    // Reads the static as it stands, without the find-or-create of Instance(). A test needs this
    // to check that nothing is stored, as asking the accessor would itself make a Keeper.
    static Keeper* Stored() { return _instance.Get(); }

    template <class B> static void Reflect(B& t) { t.Field("label", &Keeper::label); }
};

// Asks for the keeper during a scene load, before the keeper's own Awake has run.
class EarlyAsker : public Component {
public:
    // Lower orders run first, so -1000 puts this Awake ahead of the Keeper's in the same load,
    // even where the Keeper comes first in the scene.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override { found = Keeper::Instance(); }
    Ref<Keeper> found;
};

class PersistentSingletonTest : public data_test::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        // This name is what the scene JSON gives as "type", and also the name the accessor gives
        // to an object it creates.
        ComponentRegistry::Shared().Register<Keeper>("KeeperTest");
        ComponentRegistry::Shared().Register<EarlyAsker>("EarlyAskerTest");
        g_awakes = 0;
    }

    // A copy waiting for its destruction is still listed, so tests run a Frame before they expect
    // one Keeper.
    std::vector<Keeper*> AllKeepers() const { return world.FindObjectsOfType<Keeper>(); }
};

TEST_F(PersistentSingletonTest, AccessorCreatesAnInstanceThatSurvivesAReload) {
    LoadScene(R"({"objects": [{"name": "Level"}]})");
    ASSERT_EQ(Keeper::Stored(), nullptr);

    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(g_awakes, 1) << "Awake runs inside the accessor";
    EXPECT_EQ(Keeper::Instance(), keeper) << "a second call finds the same one";
    EXPECT_EQ(keeper->Object()->Name(), "KeeperTest");
    EXPECT_EQ(keeper->Object()->GetTransform().Parent(), nullptr) << "a new, empty root object";
    EXPECT_EQ(keeper->Object()->Components().size(), 2u) << "only the transform and the keeper";
    keeper->counter = 42;

    // A Ref turns false when its object is destroyed, so it can be tested after the reload, when a
    // raw pointer might dangle.
    Ref<Keeper> ref(keeper);
    Ref<SceneObject> level(world.Find("Level"));
    Reload();
    EXPECT_FALSE(level) << "the reload did happen";
    ASSERT_TRUE(ref);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(keeper->counter, 42);
    EXPECT_EQ(AllKeepers().size(), 1u);
}

TEST_F(PersistentSingletonTest, OfTwoInOneSceneTheFirstCreatedStaysAndTheOtherIsGoneAfterTheFrame) {
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "KeeperTest", "label": "first"}]},
        {"name": "B", "components": [{"type": "KeeperTest", "label": "second"}]}]})");
    ASSERT_NE(Keeper::Stored(), nullptr);
    EXPECT_EQ(Keeper::Stored()->label, "first");
    EXPECT_EQ(g_awakes, 2) << "the copy's own creation work runs too";
    Ref<SceneObject> b(world.Find("B"));
    EXPECT_TRUE(b) << "destruction waits for the end of the frame";

    Frame();
    EXPECT_FALSE(b);
    ASSERT_EQ(AllKeepers().size(), 1u);
    EXPECT_EQ(Keeper::Instance()->label, "first");
    EXPECT_TRUE(world.Find("A")->SurvivesReload());
}

TEST_F(PersistentSingletonTest, AfterAReloadTheFirstInstanceAnswersAndTheSceneCopyIsDestroyed) {
    LoadScene(R"({"objects": [{"name": "Managers", "components": [{"type": "KeeperTest", "label": "scene"}]}]})");
    Keeper* first = Keeper::Instance();
    first->counter = 7;
    first->label = "changed in play";

    Reload();
    std::vector<Keeper*> keepers = AllKeepers();
    ASSERT_EQ(keepers.size(), 2u) << "the reloaded scene brought its copy, doomed to the end of its first frame";
    // The order of the search results isn't relied on: whichever of the two isn't the first
    // instance is the copy.
    Keeper* copy = keepers[0] == first ? keepers[1] : keepers[0];
    EXPECT_EQ(copy->label, "scene");
    // Taken before the frame, because the copy pointer mustn't be used once the frame has
    // destroyed its object.
    Ref<SceneObject> copyObject(copy->Object());
    EXPECT_EQ(Keeper::Instance(), first);

    Frame();
    EXPECT_FALSE(copyObject);
    ASSERT_EQ(AllKeepers().size(), 1u);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->counter, 7);
    EXPECT_EQ(first->label, "changed in play") << "the copy's scene data is ignored";

    Reload();
    Frame();
    EXPECT_EQ(AllKeepers().size(), 1u) << "every reload's copy goes the same way";
    // One Awake for the first load and one for each of the two reloads' copies. The surviving
    // instance doesn't wake again.
    EXPECT_EQ(g_awakes, 3);
}

TEST_F(PersistentSingletonTest, AManagerOnAChildKeepsItsAncestors) {
    LoadScene(R"({"objects": [
        {"name": "Root", "children": [{"name": "Middle", "children": [
            {"name": "Leaf", "components": [{"type": "KeeperTest"}]}]}]},
        {"name": "Other"}]})");
    Ref<SceneObject> root(world.Find("Root"));
    Ref<SceneObject> middle(world.Find("Root/Middle"));
    Ref<SceneObject> leaf(world.Find("Root/Middle/Leaf"));
    Ref<SceneObject> other(world.Find("Other"));
    EXPECT_TRUE(root->SurvivesReload());
    EXPECT_TRUE(middle->SurvivesReload());
    EXPECT_TRUE(leaf->SurvivesReload());
    EXPECT_FALSE(other->SurvivesReload());

    Reload();
    Frame();
    // The reload brings a second Root, Middle and Leaf with the same names, so the originals are
    // checked through Refs taken earlier and not looked up again by path.
    ASSERT_TRUE(root);
    ASSERT_TRUE(middle);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->GetTransform().Parent(), &middle->GetTransform());
    EXPECT_FALSE(other) << "only the manager's hierarchy is kept";
    EXPECT_EQ(Keeper::Instance()->Object(), leaf.Get());
    EXPECT_EQ(AllKeepers().size(), 1u);
}

TEST_F(PersistentSingletonTest, AnInactiveManagerIsNotFoundAndTheAccessorMakesAnother) {
    LoadScene(R"({"objects": [{"name": "Asleep", "active": false, "components": [{"type": "KeeperTest"}]}]})");
    SceneObject* asleep = world.Roots().front()->Object();
    ASSERT_EQ(asleep->Name(), "Asleep");

    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_NE(keeper->Object(), asleep);

    // Waking the scene's one later makes it a copy like any other.
    Ref<SceneObject> asleepRef(asleep);
    // Its Awake was held back while the object was inactive. It runs only now, with another Keeper
    // already stored, so this one has to go although it was in the world first.
    asleep->SetActive(true);
    Frame();
    EXPECT_FALSE(asleepRef);
    EXPECT_EQ(Keeper::Instance(), keeper);
}

TEST_F(PersistentSingletonTest, AManagerAskedForBeforeItsAwakeStillSurvivesTheReload) {
    // The level loader runs before the managers of the same scene and asks for them.
    LoadScene(R"({"objects": [
        {"name": "Loader", "components": [{"type": "EarlyAskerTest"}]},
        {"name": "Managers", "components": [{"type": "KeeperTest", "label": "scene"}]}]})");
    auto* asker = world.Find("Loader")->GetComponent<EarlyAsker>();
    Ref<SceneObject> managers(world.Find("Managers"));
    ASSERT_TRUE(asker->found);
    EXPECT_EQ(asker->found->Object(), managers.Get()) << "it found the scene's one, not a new one";
    Keeper* first = asker->found.Get();
    first->counter = 5;

    // By the time this Keeper's own Awake ran, the accessor had already stored it. Awake must then
    // recognise itself, neither destroying itself as a copy nor skipping the step that makes its
    // hierarchy survive.
    Reload();
    Frame();
    EXPECT_TRUE(managers);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->counter, 5);
    EXPECT_EQ(AllKeepers().size(), 1u);
}

// Uses no fixture, since a fixture's world would live for the whole test and here the end of a
// world is what matters.
TEST(PersistentSingletonWorldTest, AnInstanceDoesNotOutliveItsWorld) {
    Keeper* first = nullptr;
    {
        World world;
        first = Keeper::Instance();
        ASSERT_NE(first, nullptr);
        first->counter = 9;
    }
    EXPECT_EQ(Keeper::Stored(), nullptr) << "the ended world took its instance along";
    World world;
    Keeper* second = Keeper::Instance();
    ASSERT_NE(second, nullptr);
    // Comparing pointers would prove nothing: first dangles, and the new Keeper may get the same
    // address. The counter tells them apart, 9 before and 0 now.
    EXPECT_EQ(second->counter, 0) << "a fresh instance, nothing carried over through the static";
    EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
}

}  // namespace
