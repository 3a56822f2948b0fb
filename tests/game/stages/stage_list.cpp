// The stage-select cells: how a cell sets itself up from the level table, the
// stage being played and the player's level (the lock line drawn in the label's
// colour and size); the unlock sequence, by itself and through the game
// manager; and the select button pressed where a finger presses it, which
// chooses the stage and opens the stage scene on it.
#include "game/stages/stage_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/text_layout.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "game/stages/stage_levels.hpp"
#include "game/stages/stage_switcher.hpp"
#include "tests/game/stages/stages_test_support.hpp"
#include "tests/support/param_names.hpp"

using namespace stages_testing;

namespace {

// Which marks a cell shows.
struct Look {
    bool select;
    bool lock;
    bool selected;
    // Comparing whole Looks lets one EXPECT_EQ check all three marks together, so a test also
    // catches a mark left showing beside the right one; the stream operator below spells them out
    // when it fails.
    friend bool operator==(const Look&, const Look&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Look& l) {
        return out << "select " << l.select << ", lock " << l.lock << ", selected " << l.selected;
    }
};

class StageListTest : public StagesWorld {
protected:
    // Reads each mark's own active flag. The cell must exist in the loaded main scene, because
    // Part gives null for a path it can't find and the result is used unchecked.
    Look LookOf(const std::string& stage) {
        return {Part(stage, "Select")->ActiveSelf(), Part(stage, "Lock")->ActiveSelf(),
                Part(stage, "Selected")->ActiveSelf()};
    }
    // Returns the label's raw text with its rich-text tags still in it, which is why the expected
    // lock lines below contain markup.
    std::string NameLine(const std::string& stage) {
        return Part(stage, "Name")->GetComponent<engine::TextLabel>()->text;
    }
    bool Sparkling(const std::string& stage) { return Part(stage, "Sparkle")->ActiveSelf(); }
    LevelManager& Levels() { return *LevelManager::Instance(); }
};

// ---------------------------------------------------------------- set-up

struct SetUpCase {
    const char* what;
    int level;
    // None and 0 are different cases: MainSceneJson tests whether a value is present, so 0 still
    // writes a level entry with MinLevel 0, while none writes no entry at all.
    std::optional<int> duneGate;  // MinLevel of Dunes; none: not in the level table
    std::string current;
    Look look;                    // of the Dunes cell
    const char* nameLine;
};

class StageListSetUp : public StageListTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(StageListSetUp, TheCellShowsWhatThePlayerCanDoWithTheStage) {
    const SetUpCase& c = GetParam();
    MainScene scene;
    // Only the Dunes gate varies; Meadow and Frost keep their gates of 1 and 8.
    scene.dunes = c.duneGate;
    scene.currentStage = c.current;
    StartMain(scene, c.level);
    EXPECT_EQ(LookOf("Dunes"), c.look);
    EXPECT_EQ(NameLine("Dunes"), c.nameLine);
}

// Levels 4, 5 and 9 around the gate of 5 pin down that reaching the gate is enough. The
// played-stage row uses level 1, below the gate, so it also shows that being played wins over
// being locked.
INSTANTIATE_TEST_SUITE_P(
    Table, StageListSetUp,
    ::testing::Values(
        SetUpCase{"below its level it is locked", 4, 5, "Meadow", {false, true, false},
                  "Dunes Road\n<#6b83a2><size=70%>Unlock on Level 5"},
        SetUpCase{"at its level it opens", 5, 5, "Meadow", {true, false, false}, "Dunes Road"},
        SetUpCase{"above its level it is open", 9, 5, "Meadow", {true, false, false}, "Dunes Road"},
        SetUpCase{"the stage being played shows only its mark", 1, 5, "Dunes", {false, false, true}, "Dunes Road"},
        SetUpCase{"with no stage being played the gate decides", 4, 5, "", {false, true, false},
                  "Dunes Road\n<#6b83a2><size=70%>Unlock on Level 5"},
        SetUpCase{"a stage out of the level table keeps its authored look", 1, std::nullopt, "Meadow",
                  {true, false, false}, "Dunes Road"},
        SetUpCase{"a stage open from the start keeps its authored look", 1, 0, "Meadow", {true, false, false},
                  "Dunes Road"}),
    testing_support::NamedByWhat());

// Lock and selected together is a look none of the set-up cases above produces, so finding it
// intact shows that the cell wrote none of its marks. Level 20 is above every gate, so a cell
// treated as gated would have opened.
TEST_F(StageListTest, AnUngatedStageKeepsWhateverMarksTheSceneGaveIt) {
    MainScene scene;
    scene.frost = std::nullopt;
    scene.frostLook = {false, true, true};
    StartMain(scene, 20);
    EXPECT_EQ(LookOf("Frost"), (Look{false, true, true}));
}

TEST_F(StageListTest, TheCellShowsTheStagesNameAndPicture) {
    StartMain();
    // The scene's label has no text and its image no sprite, so both values can only have come
    // from the stage's StageData.
    EXPECT_EQ(NameLine("Meadow"), "Meadow Road");
    EXPECT_EQ(Part("Meadow", "Picture")->GetComponent<engine::Image>()->sprite, "Stages/Meadow");
}

TEST_F(StageListTest, TheLockLineIsDrawnSmallerInItsOwnColour) {
    StartMain({}, 4);
    auto* label = Part("Dunes", "Name")->GetComponent<engine::TextLabel>();
    // The label's own size and colour go in as the base style, so whatever differs in a run was
    // set by a tag.
    const std::vector<engine::TextRun> runs = engine::ParseRichText(label->text, {label->fontSize, label->color});
    // An assertion, because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    // The line break stands before the first tag, so it belongs to the name's run and not to the
    // small one.
    EXPECT_EQ(runs[0].text, U"Dunes Road\n");
    EXPECT_EQ(runs[0].style.color, label->color);
    EXPECT_EQ(runs[1].text, U"Unlock on Level 5");
    const engine::Color blueGrey = runs[1].style.color;
    EXPECT_NEAR(blueGrey.r, 0x6b / 255.0f, 1e-6f);
    EXPECT_NEAR(blueGrey.g, 0x83 / 255.0f, 1e-6f);
    EXPECT_NEAR(blueGrey.b, 0xa2 / 255.0f, 1e-6f);
    EXPECT_NEAR(blueGrey.a, 1.0f, 1e-6f);
    // With the cell's font size of 40 the lock line comes out at 28.
    EXPECT_FLOAT_EQ(runs[1].style.size, 0.7f * label->fontSize);
    // ... and laid out on a line of its own under the name, no tag shown as text.
    const engine::TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    int small = 0;
    for (const engine::PlacedGlyph& glyph : layout.glyphs) {
        EXPECT_NE(glyph.codepoint, U'<');
        // Line indexes start at 0, so this counts the glyphs of the second line that have the
        // reduced size.
        if (glyph.line == 1) small += glyph.size == runs[1].style.size ? 1 : 0;
    }
    EXPECT_EQ(small, 14);  // "UnlockonLevel5": the glyphs with ink
}

TEST_F(StageListTest, ACellWithoutAStageHidesItself) {
    // The scene is edited as JSON since MainScene has no setting for a cell without a stage; the
    // steps of StartMain are therefore repeated by hand below.
    json main = MainSceneJson({});
    // The Frost cell names no stage.
    for (json& object : main["objects"])
        if (object["name"] == "Canvas")
            for (json& cell : object["children"][0]["children"])
                if (cell["name"] == "Frost") cell["components"][1]["_stageData"] = nullptr;
    SavePlayerLevel(1);
    ASSERT_TRUE(world.LoadMainScene(Write("scenes/Main.json", main)));
    Frames(1);
    // This uses world.Find because the fixture's Find also returns objects that are not shown and
    // couldn't tell a hidden cell from a visible one.
    EXPECT_FALSE(world.Find("Canvas/Screen/Meadow") == nullptr);
    EXPECT_EQ(world.Find("Canvas/Screen/Frost"), nullptr);
}

TEST_F(StageListTest, UnselectingALockedCellChangesNothing) {
    StartMain({}, 4);
    // Dunes needs level 5 and the player has 4, so unselecting must not bring up its select
    // button.
    CellOf("Dunes").UnselectStageUI();
    EXPECT_EQ(LookOf("Dunes"), (Look{false, true, false}));
    CellOf("Meadow").UnselectStageUI();  // the selected one shows as selectable
    EXPECT_EQ(LookOf("Meadow"), (Look{true, false, false}));
}

// ---------------------------------------------------------------- the unlock

TEST_F(StageListTest, TheUnlockShowsTheLockThenSparklesFromOneSecondToThreePointTwoThenOpens) {
    // Level 5 meets the Dunes gate, so the cell is already open and the lock seen next was put up
    // by Unlock itself, before any frame has run.
    StartMain({}, 5);
    CellOf("Dunes").Unlock();
    EXPECT_EQ(LookOf("Dunes"), (Look{false, true, false}));
    // The waits add up at 60 frames a second: 57 frames (0.95 s), 63 (1.05 s), 189 (3.15 s) and
    // 195 (3.25 s), one check on either side of both the 1.0 s and the 3.2 s mark.
    Seconds(0.95f);
    EXPECT_FALSE(Sparkling("Dunes"));
    Seconds(0.1f);
    EXPECT_TRUE(Sparkling("Dunes"));
    EXPECT_EQ(LookOf("Dunes"), (Look{false, true, false}));
    Seconds(2.1f);  // 3.15 s
    EXPECT_TRUE(Sparkling("Dunes"));
    Seconds(0.1f);
    EXPECT_FALSE(Sparkling("Dunes"));
    EXPECT_EQ(LookOf("Dunes"), (Look{true, false, false}));
}

TEST_F(StageListTest, AnUnlockCutShortByClosingTheScreenLeavesTheCellOpen) {
    StartMain({}, 5);
    CellOf("Dunes").Unlock();
    // 1.5 s falls inside the sparkling part, when the lock is still up and there is something to
    // clean up.
    Seconds(1.5f);
    ASSERT_TRUE(Sparkling("Dunes"));
    // Hidden and shown again with no frame between, so the checks that follow see what the switch
    // itself did and not a later update.
    Find("Canvas/Screen")->SetActive(false);
    Find("Canvas/Screen")->SetActive(true);
    EXPECT_FALSE(Sparkling("Dunes"));
    EXPECT_EQ(LookOf("Dunes"), (Look{true, false, false}));
    // This takes the time since Unlock to 4.5 s, beyond the 3.2 s at which the sequence would have
    // ended.
    Seconds(3.0f);  // nothing of the old sequence comes back
    EXPECT_FALSE(Sparkling("Dunes"));
}

TEST_F(StageListTest, TheGameManagerUnlocksTheEntryAtItsIndex) {
    StartMain({}, 5);
    // Indexes follow the manager's StageList, which the scene fills in the order of kStages:
    // Meadow 0, Dunes 1, Frost 2.
    GameManager::Instance->UnlockStage(1);
    EXPECT_EQ(LookOf("Dunes"), (Look{false, true, false}));
    EXPECT_EQ(LookOf("Frost"), (Look{false, true, false}));  // locked anyway: level 8
    Seconds(1.1f);
    EXPECT_TRUE(Sparkling("Dunes"));
    EXPECT_FALSE(Sparkling("Frost"));
}

TEST_F(StageListTest, UnlockingAnEntryThatIsNotThereLogsAndChangesNothing) {
    StartMain({}, 5);
    // Created after the scene has loaded, so messages from loading are not among the texts
    // compared.
    engine::LogCapture log;
    // With three entries, 3 is the first index past the end and -1 the first before the start.
    GameManager::Instance->UnlockStage(3);
    GameManager::Instance->UnlockStage(-1);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Can't find the stage entry 3", "Can't find the stage entry -1"}));
    for (const std::string& stage : kStages) EXPECT_FALSE(Sparkling(stage));
}

// ---------------------------------------------------------------- choosing a stage

TEST_F(StageListTest, PressingSelectChoosesTheStageAndMarksItsCell) {
    MainScene scene;
    // Without the scene change the cells stay loaded, so their marks can be read after the press.
    scene.selectOpens = false;
    StartMain(scene, 5);
    TapOn("Canvas/Screen/Dunes/Select");
    EXPECT_EQ(CurrentStageId(Levels()), "Dunes");
    EXPECT_EQ(Levels().CurrentStage.Get(), world.Find("Stages/Dunes"));
    EXPECT_EQ(LookOf("Dunes"), (Look{false, false, true}));
    // Meadow was the stage being played, so choosing Dunes also has to turn its mark back into a
    // select button.
    EXPECT_EQ(LookOf("Meadow"), (Look{true, false, false}));
    EXPECT_EQ(LookOf("Frost"), (Look{false, true, false}));
}

TEST_F(StageListTest, ThePressOpensTheStageSceneShowingOnlyThatStage) {
    // Level 9 is past the highest gate, 8, so the Frost cell has a select button to press.
    StartMain({}, 9);
    TapOn("Canvas/Screen/Frost/Select");
    Frames(1);
    ASSERT_NE(world.Find("Areas"), nullptr) << "the stage scene did not open";
    auto* switcher = world.Find("Areas")->GetComponent<StageSwitcher>();
    ASSERT_NE(switcher->Shown(), nullptr);
    EXPECT_EQ(switcher->Shown()->Id, "Frost");
    EXPECT_TRUE(Find("Areas/Frost")->ActiveSelf());
    EXPECT_FALSE(Find("Areas/Meadow")->ActiveSelf());
    EXPECT_FALSE(Find("Areas/Dunes")->ActiveSelf());
    // The manager outlives the scene change, so its current stage must now be the area in the new
    // scene and no longer the stage object of the main scene.
    EXPECT_EQ(Levels().CurrentStage.Get(), Find("Areas/Frost"));
}

TEST_F(StageListTest, ALockedStageCannotBeChosen) {
    StartMain({}, 4);
    // TapOn needs an active object to press, and the select button is hidden here; PlaceOf works
    // out the position of a hidden one too.
    TapAt(PlaceOf("Canvas/Screen/Dunes/Select"));  // where its select button would be: the lock
    Frames(1);
    EXPECT_EQ(CurrentStageId(Levels()), "Meadow");
    EXPECT_NE(world.Find("Canvas/Screen"), nullptr) << "the stage scene opened";
    // The fallback "none" comes back only if nothing was stored, so this shows that the press
    // saved no choice.
    EXPECT_EQ(engine::Preferences::Shared().GetString(LevelManager::kStageKey, "none"), "none");
}

TEST_F(StageListTest, TheChosenStageIsTheOneOfTheNextStartOfTheGame) {
    StartMain({}, 9);
    OpenScene("Stage.json");  // the scene's default stage is played, not chosen: nothing kept
    EXPECT_EQ(engine::Preferences::Shared().GetString(LevelManager::kStageKey, "none"), "none");
    OpenScene("Main.json");
    TapOn("Canvas/Screen/Frost/Select");
    Frames(1);
    EXPECT_EQ(engine::Preferences::Shared().GetString(LevelManager::kStageKey, ""), "Frost");

    // The game starts again: a world of its own on the same data folder.
    engine::World restarted;
    testing_support::SetUpTestWorld(restarted);
    // The scene loader belongs to a world, so the new one needs its own before it can load a file.
    restarted.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    ASSERT_TRUE(restarted.LoadMainScene((assets / "scenes/Main.json").string()));
    restarted.Step(kFrame);
    // Main.json still names Meadow as the current stage, so the saved choice has to override what
    // the scene says.
    EXPECT_EQ(CurrentStageId(*LevelManager::Instance()), "Frost");
    // The fixture's helpers look in the first world, so the cells of the restarted one are reached
    // through its own canvas.
    const engine::Transform& screen = restarted.Find("Canvas")->GetTransform();
    EXPECT_TRUE(screen.Find("Screen/Frost/Selected")->Object()->ActiveSelf());
    EXPECT_FALSE(screen.Find("Screen/Meadow/Selected")->Object()->ActiveSelf());
    restarted.LoadSceneAtEndOfFrame((assets / "scenes/Stage.json").string());
    // The first step ends by replacing the scene, the second runs the new scene's first frame, as
    // OpenScene does for the fixture's world.
    restarted.Step(kFrame);
    restarted.Step(kFrame);
    EXPECT_EQ(restarted.Find("Areas")->GetComponent<StageSwitcher>()->Shown()->Id, "Frost");
}

TEST_F(StageListTest, BackOnTheStageScreenTheChosenStageIsMarkedAndItsCellsAnswer) {
    StartMain({}, 9);
    TapOn("Canvas/Screen/Frost/Select");
    Frames(1);
    ASSERT_NE(world.Find("Areas"), nullptr);
    // The reloaded file names Meadow again; the earlier choice of Frost must still win.
    OpenScene("Main.json");
    EXPECT_EQ(LookOf("Frost"), (Look{false, false, true}));
    EXPECT_EQ(LookOf("Meadow"), (Look{true, false, false}));
    // The level manager now names this scene's cells.
    GameManager::Instance->UnlockStage(1);
    Seconds(1.1f);
    EXPECT_TRUE(Sparkling("Dunes"));
}

TEST_F(StageListTest, WithNoStageChosenTheStageSceneOpensOnTheScenesDefault) {
    MainScene scene;
    // Dunes is not the first area, so seeing it shown means the switcher followed the level
    // manager and did not fall back to the start of its list.
    scene.currentStage = "Dunes";
    StartMain(scene, 9);
    OpenScene("Stage.json");
    EXPECT_EQ(world.Find("Areas")->GetComponent<StageSwitcher>()->Shown()->Id, "Dunes");
}

TEST_F(StageListTest, WithNoStageKnownTheFirstAreaPlays) {
    MainScene scene;
    // An empty name leaves CurrentStage out of the scene, and the fixture starts with cleared
    // preferences, so there is no saved choice to use either.
    scene.currentStage = "";
    StartMain(scene, 9);
    OpenScene("Stage.json");
    EXPECT_EQ(world.Find("Areas")->GetComponent<StageSwitcher>()->Shown()->Id, "Meadow");
    EXPECT_FALSE(Find("Areas/Dunes")->ActiveSelf());
}

}  // namespace
