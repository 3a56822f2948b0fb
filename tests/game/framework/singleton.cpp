// One manager per scene: the last one created answers, nothing survives a
// reload, and the accessor finds or makes the new scene's one.
#include "game/framework/singleton.hpp"

#include <gtest/gtest.h>

#include "engine/data/component_registry.hpp"
#include "tests/game/data/data_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Managers::Singleton;

namespace {

// The label tells instances apart: one that comes from a scene carries the text written there, one
// made by the accessor keeps "?".
class Local : public Singleton<Local> {
public:
    std::string label = "?";
    // Reads the stored reference directly. Instance() makes a manager when it finds none, so it
    // could not show that nothing is stored.
    static Local* Stored() { return _instance.Get(); }
    template <class B> static void Reflect(B& t) { t.Field("label", &Local::label); }
};

class SingletonTest : public data_test::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        // Has to come before a scene is loaded, since the scenes below name the component by this
        // string.
        ComponentRegistry::Shared().Register<Local>("LocalSingletonTest");
    }
};

TEST_F(SingletonTest, OfTwoInOneSceneTheLastCreatedWinsAndNeitherIsDestroyed) {
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "LocalSingletonTest", "label": "first"}]},
        {"name": "B", "components": [{"type": "LocalSingletonTest", "label": "second"}]}]})");
    ASSERT_NE(Local::Instance(), nullptr);
    EXPECT_EQ(Local::Instance()->label, "second");
    // A frame passes before the lookups, so a duplicate removed during it would be noticed.
    Frame();
    EXPECT_NE(world.Find("A"), nullptr);
    EXPECT_NE(world.Find("B"), nullptr);
    EXPECT_FALSE(world.Find("A")->SurvivesReload());
    EXPECT_FALSE(world.Find("B")->SurvivesReload());

    // One added later takes over.
    SceneObject* c = world.CreateObject("C");
    Local* latest = c->AddComponent<Local>();
    EXPECT_EQ(Local::Instance(), latest);
}

TEST_F(SingletonTest, AfterAReloadTheOldOneIsGoneAndTheNewScenesOneAnswers) {
    LoadScene(R"({"objects": [{"name": "Holder", "components": [{"type": "LocalSingletonTest", "label": "scene"}]}]})");
    // A Ref can be tested after its component is destroyed; a raw pointer would dangle across the
    // reload.
    Ref<Local> old(Local::Instance());
    // Differs from the text in the scene, so reading "scene" later proves a newly loaded
    // component.
    old->label = "changed in play";

    Reload();
    EXPECT_FALSE(old) << "nothing is kept across reloads";
    Local* fresh = Local::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->label, "scene");
    // Exactly one means the accessor found the scene's manager and did not add a second.
    EXPECT_EQ(world.FindObjectsOfType<Local>().size(), 1u);
}

TEST_F(SingletonTest, TheAccessorMakesOneWhenNoneIsThereAndItGoesWithTheScene) {
    LoadScene(R"({"objects": [{"name": "Asleep", "active": false, "components": [{"type": "LocalSingletonTest"}]}]})");
    // Checked before Instance() is called, because that call fills the slot.
    EXPECT_EQ(Local::Stored(), nullptr) << "an inactive one never ran its creation";
    Local* made = Local::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object()->Name(), "LocalSingletonTest");
    EXPECT_NE(made->Object(), world.Roots().front()->Object()) << "the inactive one is not found";
    EXPECT_FALSE(made->Object()->SurvivesReload());

    Ref<Local> ref(made);
    Reload();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Local::Stored(), nullptr);
}

}  // namespace
