// Rules across a component's fields: checked once a file's references resolve,
// and a file that breaks one is refused whole with the object, field and reason.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/scene_file.hpp"

using namespace engine;

namespace {

// A light that needs a target to aim at while it aims.
struct Spotlight : Component {
    bool aiming = false;
    Ref<SceneObject> target;
    template <class B> static void Reflect(B& t) {
        t.Field("aiming", &Spotlight::aiming);
        t.Field("target", &Spotlight::target);
        t.Rule([](const Spotlight& s) {
            return s.aiming && !s.target ? RuleBroken{"target", "an aiming light needs a target"} : RuleBroken{};
        });
    }
};

class ComponentRulesTest : public ::testing::Test {
protected:
    ComponentRulesTest() { ComponentRegistry::Shared().Register<Spotlight>("RuleTestSpotlight"); }
    FileLoadResult Load(const std::string& spotlight) {
        const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Stage", "children": [{"name": "Lamp", "components": [)" + spotlight + R"(]}]},
            {"name": "Actor"}]})");
        return LoadDocumentAsTemplates(world, scene, "stage.json");
    }
    World world;
};

TEST_F(ComponentRulesTest, AFileBreakingARuleIsRefusedWholeNamingTheObjectFieldAndReason) {
    const FileLoadResult refused = Load(R"({"type": "RuleTestSpotlight", "aiming": true})");
    EXPECT_EQ(refused.error, "stage.json: Stage/Lamp: RuleTestSpotlight.target: an aiming light needs a target");
    EXPECT_TRUE(refused.roots.empty());
    EXPECT_TRUE(world.Roots().empty()) << "nothing of a refused file stays";
}

TEST_F(ComponentRulesTest, ARuleSeesTheResolvedReferencesAndSoundFilesLoad) {
    EXPECT_TRUE(Load(R"({"type": "RuleTestSpotlight", "aiming": true, "target": "Actor"})").Ok())
        << "a reference to an object later in the file counts";
    EXPECT_TRUE(Load(R"({"type": "RuleTestSpotlight", "aiming": false})").Ok());
}

}  // namespace
