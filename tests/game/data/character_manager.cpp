// The character selection: the stored name, its default, exact matching, and
// a choice written to disk at once.
#include "game/data/character_manager.hpp"

#include <gtest/gtest.h>

#include "engine/data/component_registry.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/game/data/data_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Managers::CharacterManagerOf;

namespace {

// Stands in for the playable character: all the selection reads is its name.
class Runner : public Component {
public:
    std::string CharacterName;
    // Lets scene data fill the name: the text is the key looked up in the JSON component, as
    // CharacterSceneTest uses it.
    template <class B> static void Reflect(B& t) { t.Field("CharacterName", &Runner::CharacterName); }
};
using Selection = CharacterManagerOf<Runner>;

// Fills the selection by hand, without a scene, so that each test knows which index belongs to
// which name. The tests then set the stored name, directly or through the manager, and compare the
// current character with an entry of runners.
class CharacterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = Selection::Instance();
        // The order matters: index 0 is the default, 1 and 3 share a name, and 2 differs from 0
        // only in case. Tests refer to these indexes.
        for (const char* name : {"BOB", "ADA", "bob", "ADA"}) {
            SceneObject* object = world.CreateObject(name);
            Runner* runner = object->AddComponent<Runner>();
            runner->CharacterName = name;
            runners.push_back(runner);
            manager->Characters.emplace_back(runner);
        }
    }

    // Declared before the world, so it is destroyed after it and the world never runs without the
    // temporary folder.
    data_test::TempDataFolder data;
    World world;
    Selection* manager = nullptr;
    std::vector<Runner*> runners;
};

TEST_F(CharacterManagerTest, WithNothingStoredTheFirstCharacterIsCurrent) {
    EXPECT_EQ(manager->CurrentCharacterName(), "BOB");
    EXPECT_EQ(manager->CurrentCharacter(), runners[0]);
    EXPECT_FALSE(Preferences::Shared().HasKey(Selection::PpkCharacter)) << "reading stores nothing";
}

struct Pick {
    const char* stored;
    int expected;  // index into runners, -1 for none
};

class CharacterPickTest : public CharacterManagerTest, public ::testing::WithParamInterface<Pick> {};

TEST_P(CharacterPickTest, TheFirstCharacterWithExactlyTheStoredNameIsCurrent) {
    // The key is spelled out here, so changing its text fails this test, just as it would leave
    // the choices already stored on devices unread.
    Preferences::Shared().SetString("CURRENT_CHARACTER", GetParam().stored);
    EXPECT_EQ(manager->CurrentCharacterName(), GetParam().stored) << "the stored name is returned as it is";
    // The sign is checked before the cast: -1 turned into a size_t would be a huge index.
    Runner* expected = GetParam().expected < 0 ? nullptr : runners[static_cast<std::size_t>(GetParam().expected)];
    EXPECT_EQ(manager->CurrentCharacter(), expected);
}

// A stored name that matches nobody gives no character at all. There is no fallback to the first
// one, which applies only while nothing is stored.
INSTANTIATE_TEST_SUITE_P(Names, CharacterPickTest,
                         ::testing::Values(Pick{"ADA", 1},     // the first of two with that name
                                           Pick{"bob", 2},     // case matters
                                           Pick{"Bob", -1},    // no such character
                                           Pick{"ZED", -1},
                                           Pick{"", -1}));

TEST_F(CharacterManagerTest, AChoiceIsWrittenToDiskAtOnceAndSticksAcrossARestart) {
    manager->SetCurrentCharacterName("ADA");
    EXPECT_EQ(manager->CurrentCharacter(), runners[1]);

    // A second store over the same folder sees just what is in the file. The shared one would
    // return "ADA" from memory even if nothing had been written.
    Preferences fromDisk(data.Path());
    ASSERT_TRUE(fromDisk.Load());
    EXPECT_EQ(fromDisk.GetString("CURRENT_CHARACTER"), "ADA") << "no crash can lose the choice";
}

TEST_F(CharacterManagerTest, ADestroyedOrMissingCharacterIsSkipped) {
    // The destroyed runner leaves a dead entry at index 0. The default name is taken from that
    // entry alone, so it is empty although "ADA" is alive at index 1, while the search by name
    // passes over the dead entry.
    world.DestroyImmediate(runners[0]->Object());
    EXPECT_EQ(manager->CurrentCharacterName(), "") << "no first character: no default name";
    Preferences::Shared().SetString("CURRENT_CHARACTER", "ADA");
    EXPECT_EQ(manager->CurrentCharacter(), runners[1]);
}

class CharacterSceneTest : public data_test::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        // The names must match the "type" texts in the scene below, and must be registered before
        // the scene is loaded.
        ComponentRegistry::Shared().Register<Runner>("RunnerTest");
        ComponentRegistry::Shared().Register<Selection>("CharacterSelectionTest");
    }
    data_test::TempDataFolder data;
};

TEST_F(CharacterSceneTest, TheCharactersComeFromSceneDataAndAChoiceOutlivesAReload) {
    LoadScene(R"({"objects": [
        {"name": "Runners", "children": [
            {"name": "Red", "components": [{"type": "RunnerTest", "CharacterName": "RED"}]},
            {"name": "Blue", "components": [{"type": "RunnerTest", "CharacterName": "BLUE"}]}]},
        {"name": "Selection", "components": [{"type": "CharacterSelectionTest",
                                              "Characters": ["Runners/Red", "Runners/Blue"]}]}]})");
    Selection* manager = Selection::Instance();
    ASSERT_EQ(manager->Characters.size(), 2u);
    EXPECT_EQ(manager->CurrentCharacter(), world.Find("Runners/Red")->GetComponent<Runner>());

    manager->SetCurrentCharacterName("BLUE");
    Reload();
    // The selection lives through the reload, so the pointer taken before it is still the instance
    // and may be used on the next line.
    EXPECT_EQ(Selection::Instance(), manager);
    EXPECT_EQ(manager->CurrentCharacterName(), "BLUE");
}

}  // namespace
