// The level author's alignment: aim markers placed, names from colours, files kept loadable.
#include "game/puzzle/level_alignment.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/json_writer.hpp"
#include "engine/data/resources.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

// The ordered JSON type keeps keys in the file's order, which the text comparisons further down
// rely on. A missing file reads as empty text, so the parse throws and the test fails.
nlohmann::ordered_json ReadAsset(const std::string& name) {
    std::ifstream in(engine::Resources::AssetsRoot() / "resources" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
}

// Returns the text exactly as stored, so a change in layout alone shows up. A file that cannot be
// opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelAlignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
    }

    testing_support::ScopedLayerNames layers;
};

// No changes on a shipped file means it is already aligned. The scissor count must be above zero
// as well, since a level in which no scissors were found would also report no changes.
TEST_F(LevelAlignmentTest, EveryShippedLevelIsAligned) {
    for (int i = 0; i <= 9; ++i) {
        const std::string name = "Level" + std::to_string(i);
        LevelAlignment result = AlignLevelDocument(ReadAsset(name), name);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_GT(result.scissors, 0);
        EXPECT_EQ(result.changed, 0) << name << " needs: build/bobbin-author align assets/resources/" << name << ".json";
    }
}

TEST_F(LevelAlignmentTest, AMovedScissorGetsItsMarkerAndNameBack) {
    nlohmann::ordered_json level = ReadAsset("Level2");
    // A reference, so the edits below go into the level itself. The object is found by its index,
    // and the asserts on its old name and position stop the test if the asset's layout has
    // shifted.
    nlohmann::ordered_json& red = level["objects"][0]["children"][3];
    ASSERT_EQ(red["name"], "Scissor_Red");
    red["name"] = "Scissor";
    ASSERT_EQ(red["position"], nlohmann::ordered_json({-1.0, 0, -3}));
    red["position"] = {-1.0, 0, -5};  // two units further back: the red rope is 5 ahead now
    LevelAlignment result = AlignLevelDocument(level, "moved");
    ASSERT_TRUE(result.ok) << result.error;
    // The name and the marker were both put right, yet the count is 1: it goes by scissor, not by
    // field.
    EXPECT_EQ(result.changed, 1);
    const auto& aligned = result.document["objects"][0]["children"][3];
    EXPECT_EQ(aligned["name"], "Scissor_Red");
    EXPECT_EQ(aligned["override"]["Scissor_Hit/Transform.name"], "Scissor_Red_Hit");
    // The marker's position is local to the scissor: from z -5, 5 ahead is z 0 in the level. It is
    // stored as an override keyed by child and field, whereas the next test's marker is a plain
    // child and is edited in place.
    EXPECT_EQ(aligned["override"]["Scissor_Hit/Transform.position"], nlohmann::ordered_json({0.0, 0.0, 5.0}));
}

// The scissor is turned 90 degrees about y, yet the marker lands at (0, 0, 2.5), because a child's
// position is given in its parent's axes. The aim refers to the marker by id, "#aim", so renaming
// both objects leaves that reference intact.
TEST_F(LevelAlignmentTest, WithoutAutoDetectTheMarkerGoesForwardDistanceAhead) {
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(R"({"objects": [
      {"name": "S", "rotation": [0, 90, 0], "components": [
         {"type": "Scissor", "color": "Green", "autoDetect": false, "forwardDistance": 2.5, "visualize": "#aim"}],
       "children": [{"name": "Aim", "id": "aim"}]}]})");
    LevelAlignment result = AlignLevelDocument(file, "direct");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.document["objects"][0]["name"], "Scissor_Green");
    const auto& aim = result.document["objects"][0]["children"][0];
    EXPECT_EQ(aim["name"], "Scissor_Green_Hit");
    EXPECT_EQ(aim["position"], nlohmann::ordered_json({0.0, 0.0, 2.5})) << "forward in the scissor's own axes";
}

// Here the marker is reached by path. Naming S after its colour makes it Scissor_Red, and "S/Aim",
// which the scissor on Other also uses, then leads nowhere. The result must say so through ok and
// name the lost path in its error.
TEST_F(LevelAlignmentTest, ARenameThatBreaksAPathIsRefusedInsteadOfWritten) {
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(R"({"objects": [
      {"name": "S", "components": [
         {"type": "Scissor", "color": "Red", "autoDetect": false, "visualize": "S/Aim"}],
       "children": [{"name": "Aim"}]},
      {"name": "Other", "components": [{"type": "DebugLog"}, {"type": "Scissor", "visualize": "S/Aim"}]}]})");
    LevelAlignment result = AlignLevelDocument(file, "paths");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no object \"S/Aim\""), std::string::npos) << result.error;
}

// An aligned file laid out by hand is written back once in the tools' layout, and a
// file already in it is left alone; a dry run never writes.
TEST_F(LevelAlignmentTest, AFileIsWrittenBackOnlyWhenItsTextWouldChange) {
    const nlohmann::ordered_json level = ReadAsset("Level0");
    const std::string path = testing_support::WriteTempFile("Level0.json", level.dump());
    const std::string formatted = engine::FormatJson(level);
    // If the two texts were equal, the checks below could not tell a rewritten file from an
    // untouched one.
    ASSERT_NE(level.dump(), formatted);

    // The second argument asks for a dry run: the result is worked out and reported, but the file
    // keeps its text.
    EXPECT_TRUE(AlignLevelFile(path, true).ok);
    EXPECT_EQ(ReadText(path), level.dump()) << "a dry run writes nothing";
    LevelAlignment first = AlignLevelFile(path, false);
    ASSERT_TRUE(first.ok) << first.error;
    // Zero changes although the file is rewritten: the count covers alignment edits, not layout.
    EXPECT_EQ(first.changed, 0);
    EXPECT_EQ(ReadText(path), formatted);

    // Dating the file a day back makes any rewrite show as a newer time. Without it, a write
    // straight after the first could fall within the clock's resolution and go unnoticed.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, old);
    LevelAlignment second = AlignLevelFile(path, false);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(std::filesystem::last_write_time(path), old) << "nothing to change, nothing written";
}

}  // namespace
