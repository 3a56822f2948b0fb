// Scene data the framework cannot play on is refused when the file is read, never
// found out during play: an orbit without a centre, a character selection with no characters,
// a follower measuring from no target or chasing itself, a button opening a scene that is not
// there, copies spawned on one spot, pools and lifetimes below nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/game_setup.hpp"

namespace {

// Feeds small scene documents to the loader and compares its error text, word for word, with the
// expected line. A RuleCase supplies one component's data, which the test places on an object
// called Piece next to an object called Centre. A ChainCase supplies a whole list of objects, put
// together by Following and Chain. Both kinds are loaded as templates into a fresh world, after
// the game's component types are registered, and no frame is ever stepped, so each error comes
// from loading alone.
struct RuleCase {
    // Doubles as the test name, so it must be unique and made of letters, digits and underscores.
    const char* name;
    // Goes as raw text between the brackets of Piece's component list, so it must be one or more
    // JSON objects separated by commas. Malformed text makes the parser throw before the loader is
    // reached.
    const char* components;
    // Includes the document label and the object name, so renaming either one in the test body
    // changes every expected message.
    const char* error;  // empty: the file loads
};
// Lets GoogleTest show the case by its name when it reports a parameter.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class SceneRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SceneRulesTest, UnplayableDataIsRefusedAtLoadWithOneLine) {
    // The loader can only build component types it knows by name, so registration comes before the
    // load.
    game::RegisterGameComponents();
    const RuleCase& c = GetParam();
    engine::World world;
    // Centre is there for cases that need a valid target or orbit centre. Piece owns the tested
    // component, and a case can also name Piece to make a follower chase itself.
    const nlohmann::json scene = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Centre"},
        {"name": "Piece", "components": [)") + c.components + "]}]}");
    // The last argument is the label that starts each error; the data itself comes from the JSON
    // above.
    const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(world, scene, "runner.json");
    EXPECT_EQ(result.error, c.error);
}

// Cases are paired around the limits. A distance spawner's z gap of 0.49 is refused and 0.5 loads,
// and the refused case has x and y of 5 to show that only z counts. Timed and Custom spawners
// accept a zero gap because they do not space by it. A pool count of 0 loads, while -1 and 20001
// are refused. Backwards ranges, such as a wait from 2 down to 1, are reported on the maximum
// field. The accepted SceneOpener case needs scenes/Runner.json to exist in the assets folder.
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
        RuleCase{"OpenerOfRunner", R"({"type": "SceneOpener", "scene": "scenes/Runner.json"})", ""},
        RuleCase{"CoinsOnOneSpot", R"({"type": "Spawner", "Type": "Distance", "MinimumGap": [0, 0, 0], "MaximumGap": [0, 0, 0]})",
                 "runner.json: Piece: Spawner.MinimumGap: a distance spawner's gap (z) must be at least 0.5 world units"},
        RuleCase{"CoinsNearlyOnOneSpot", R"({"type": "Spawner", "Type": "Distance", "MinimumGap": [5, 5, 0.49]})",
                 "runner.json: Piece: Spawner.MinimumGap: a distance spawner's gap (z) must be at least 0.5 world units"},
        RuleCase{"CoinsHalfAUnitApart", R"({"type": "Spawner", "Type": "Distance", "MinimumGap": [0, 0, 0.5], "MaximumGap": [0, 0, 0.5]})", ""},
        RuleCase{"GapsBackwards", R"({"type": "Spawner", "Type": "Distance", "MinimumGap": [0, 0, 3], "MaximumGap": [0, 0, -5]})",
                 "runner.json: Piece: Spawner.MaximumGap: must not be below MinimumGap (z)"},
        RuleCase{"GapsUnusedByAWaitingSpawner", R"({"type": "Spawner", "Type": "Timed", "MinimumGap": [0, 0, 0]})", ""},
        RuleCase{"GapsUnusedByASpawnerOnCall", R"({"type": "Spawner", "Type": "Custom", "MinimumGap": [0, 0, 0]})", ""},
        RuleCase{"WaitsBackwards", R"({"type": "Spawner", "Type": "Timed", "MinSpawnTime": 2, "MaxSpawnTime": 1})",
                 "runner.json: Piece: Spawner.MaxSpawnTime: must not be below MinSpawnTime"},
        RuleCase{"NegativeWait", R"({"type": "Spawner", "MinSpawnTime": -2})",
                 "runner.json: Piece: Spawner.MinSpawnTime: must not be below 0 (seconds)"},
        RuleCase{"NegativeDelay", R"({"type": "Spawner", "InitialDelay": -1})",
                 "runner.json: Piece: Spawner.InitialDelay: must not be below 0 (seconds)"},
        RuleCase{"NegativePoolEntry", R"({"type": "Spawner", "Pools": [{"EntityToPool": "Centre", "InitialSize": -3}]})",
                 "runner.json: Piece: Spawner.Pools[0].InitialSize: must be from 0 to 20000 (copies)"},
        RuleCase{"NegativePool", R"({"type": "PoolHelper", "InitialObjectCount": -1})",
                 "runner.json: Piece: PoolHelper.InitialObjectCount: must be from 0 to 20000 (copies)"},
        RuleCase{"PoolPastAFile", R"({"type": "PoolHelper", "InitialObjectCount": 20001})",
                 "runner.json: Piece: PoolHelper.InitialObjectCount: must be from 0 to 20000 (copies)"},
        RuleCase{"EmptyPool", R"({"type": "PoolHelper", "InitialObjectCount": 0})", ""},
        RuleCase{"NegativeLifetime", R"({"type": "PoolableObject", "LifeTime": -4.5})",
                 "runner.json: Piece: PoolableObject.LifeTime: must not be below 0 (seconds; 0 keeps the object until it "
                 "is given back)"},
        RuleCase{"EndlessLifetime", R"({"type": "PoolableObject", "LifeTime": 0})", ""},
        RuleCase{"FollowsItself", R"({"type": "Follower", "Target": "Piece"})",
                 "runner.json: Piece: Follower.Target: a follower cannot follow its own object or one inside it"},
        RuleCase{"NegativeLeash", R"({"type": "Follower", "Target": "Centre", "MaximumDistance": -1})",
                 "runner.json: Piece: Follower.MaximumDistance: must not be below 0 (world units)"},
        RuleCase{"NegativeDeadZone", R"({"type": "Follower", "Target": "Centre", "MinimumDistanceBeforeFollow": -1})",
                 "runner.json: Piece: Follower.MinimumDistanceBeforeFollow: must not be below 0 (world units)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Followers whose goals move with them: each scene is a whole file, the error its one line.
struct ChainCase {
    // Used as the test name under the same naming limits as in the other table.
    const char* name;
    // An owned string, since most cases are joined together at run time. It holds the objects
    // separated by commas, without the enclosing brackets.
    std::string objects;
    std::string error;  // empty: the file loads
};
// Prints the short name, which spares the report a chain of dozens of objects.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// Builds the JSON for one follower: Following("A", "B") gives an object A whose Follower has the
// target B. A target may be a path such as "Rail/Coins" to reach a child. `children` is ready-made
// JSON, and its key is left out when there is none. Names are inserted without escaping, so they
// must not contain quotes or backslashes.
std::string Following(const std::string& name, const std::string& target, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Follower", "Target": ")" + target + R"("}])" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// `count` followers F1..Fcount, each following the next, the last one following Runner.
std::string Chain(int count) {
    // Runner follows nothing, which gives the chain an end. Chain(2) lists Runner, then F1
    // following F2, then F2 following Runner.
    std::string objects = R"({"name": "Runner"})";
    // Each follower is written before the one it targets, so the names must resolve forwards in
    // the document.
    for (int i = 1; i <= count; ++i)
        objects += ", " + Following("F" + std::to_string(i), i == count ? "Runner" : "F" + std::to_string(i + 1));
    return objects;
}

class FollowerChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(FollowerChainTest, AFollowerWhoseGoalMovesWithItIsRefusedAtLoad) {
    game::RegisterGameComponents();
    const ChainCase& c = GetParam();
    engine::World world;
    // Only the outer document is added here; unlike the single-rule test, no extra objects join
    // the ones in the case.
    const nlohmann::json scene = nlohmann::json::parse("{\"objects\": [" + c.objects + "]}");
    const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(world, scene, "runner.json");
    EXPECT_EQ(result.error, c.error);
    // A refusal must leave nothing behind, not even the objects that were valid by themselves,
    // such as Runner in the chain that is too long.
    if (!result.Ok()) {
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

// A loop also counts when it runs through a parent: Camera follows Rail/Coins, which moves with
// Rail, which follows Camera. The error names a follower that is on the loop, so when Camera leads
// into Rail and Pole circling each other, Rail is reported. Following one's own parent is
// accepted, because the parent does not depend on the child. Depth counts steps from follower to
// follower: 65 in a row make 64 steps and load, while 66 make 65 steps and are refused at F1.
INSTANTIATE_TEST_SUITE_P(
    Chains, FollowerChainTest,
    ::testing::Values(
        ChainCase{"CameraAndRailFollowEachOther", Following("Camera", "Rail") + ", " + Following("Rail", "Camera"),
                  "runner.json: Camera: Follower.Target: followers follow one another round in a loop"},
        ChainCase{"ThreeRound", Following("A", "B") + ", " + Following("B", "C") + ", " + Following("C", "A"),
                  "runner.json: A: Follower.Target: followers follow one another round in a loop"},
        ChainCase{"FollowsItsOwnChild", Following("Rail", "Rail/Coins", R"({"name": "Coins"})"),
                  "runner.json: Rail: Follower.Target: a follower cannot follow its own object or one inside it"},
        ChainCase{"FollowsWhatItsFollowerCarries",
                  Following("Camera", "Rail/Coins") + ", " + Following("Rail", "Camera", R"({"name": "Coins"})"),
                  "runner.json: Camera: Follower.Target: followers follow one another round in a loop"},
        ChainCase{"ALoopFurtherOnIsTheLoopsOwn",
                  Following("Camera", "Rail") + ", " + Following("Rail", "Pole") + ", " + Following("Pole", "Rail"),
                  "runner.json: Rail: Follower.Target: followers follow one another round in a loop"},
        ChainCase{"FollowsItsParent", R"({"name": "Runner", "children": [)" + Following("Shadow", "Runner") + "]}", ""},
        ChainCase{"CameraFollowsTheRailThatFollowsTheRunner", Chain(2), ""},
        ChainCase{"SixtyFiveInARow", Chain(65), ""},
        ChainCase{"SixtySixInARow", Chain(66), "runner.json: F1: Follower.Target: followers follow one another more than 64 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
