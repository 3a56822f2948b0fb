// Scene data the framework cannot play on is refused when the file is read, never
// found out during play: an orbit without a centre, a character selection with no characters.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/game_setup.hpp"

namespace {

struct RuleCase {
    const char* name;
    const char* components;
    const char* error;  // empty: the file loads
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class SceneRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SceneRulesTest, UnplayableDataIsRefusedAtLoadWithOneLine) {
    game::RegisterGameComponents();
    const RuleCase& c = GetParam();
    engine::World world;
    const nlohmann::json scene = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Centre"},
        {"name": "Piece", "components": [)") + c.components + "]}]}");
    const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(world, scene, "runner.json");
    EXPECT_EQ(result.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SceneRulesTest,
    ::testing::Values(
        RuleCase{"OrbitWithoutCentre", R"({"type": "AutoRotater", "Orbiting": true})",
                 "runner.json: Piece: AutoRotater.OrbitCenterTransform: an orbiting rotater needs a centre"},
        RuleCase{"OrbitWithCentre", R"({"type": "AutoRotater", "Orbiting": true, "OrbitCenterTransform": "Centre"})", ""},
        RuleCase{"SpinWithoutCentre", R"({"type": "AutoRotater"})", ""},
        RuleCase{"NoCharacters", R"({"type": "CharacterManager"})",
                 "runner.json: Piece: CharacterManager.Characters: must list at least one character"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
