// Scene data the framework cannot play on is refused when the file is read, never
// found out during play: an orbit without a centre, a character selection with no characters,
// a follower measuring from no target, a button opening a scene that is not there.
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
                 "runner.json: Piece: CharacterManager.Characters: must list at least one character"},
        RuleCase{"OffsetFromNoTarget", R"({"type": "Follower", "AddInitialDistanceZToZOffset": true})",
                 "runner.json: Piece: Follower.Target: a follower that takes its offset from the target's start "
                 "needs a target"},
        RuleCase{"OffsetFromTarget", R"({"type": "Follower", "Target": "Centre", "AddInitialDistanceZToZOffset": true})",
                 ""},
        RuleCase{"IdleWithoutTarget", R"({"type": "Follower"})", ""},
        RuleCase{"FlightOfNoTime", R"({"type": "CoinIconFlight", "Seconds": 0})",
                 "runner.json: Piece: CoinIconFlight.Seconds: must be above 0 (seconds of flight)"},
        RuleCase{"OpenerOfNoScene", R"({"type": "SceneOpener", "scene": "scenes/Nowhere.json"})",
                 "runner.json: Piece: SceneOpener.scene: no scene file \"scenes/Nowhere.json\" in the assets folder"},
        RuleCase{"OpenerOfRunner", R"({"type": "SceneOpener", "scene": "scenes/Runner.json"})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
