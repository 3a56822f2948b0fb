// The daily calendar's check at the first frame of a run: which starts count a day,
// when the calendar pops up and the celebration flashes, what the player record
// keeps, how the seven cells are painted, and the game manager's popup fades.
// Each start is a fresh world on a small scene (the data manager, the game manager,
// the calendar popup with its seven cells, the manager) over the saved record of
// the start before, at a set UTC time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/ui/image.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "game/meta/daily_manager.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

using namespace Halvane::Scripts::Managers;
using json = nlohmann::json;

namespace {

// Sixty steps of this length make one second of game time, so frame counts in the tests read as
// time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCells = 7;

// A text that does not parse is recorded as a failure and the epoch is returned, because a
// function with a result cannot use the ASSERT macros to stop the test.
std::chrono::system_clock::time_point Utc(const char* text) {
    const std::optional<std::chrono::system_clock::time_point> moment = engine::Clock::ParseUtc(text);
    EXPECT_TRUE(moment) << text;
    return moment.value_or(std::chrono::system_clock::time_point{});
}

// The RectTransform goes in front of the given components, so the first given one has index 1; the
// fault table relies on that. An argument written {} arrives as a null json, which cannot be
// inserted into, hence the change to an empty array.
json Element(const std::string& name, json components = json::array(), json children = json::array(),
             bool active = true) {
    if (components.is_null()) components = json::array();
    components.insert(components.begin(), json{{"type", "RectTransform"}, {"sizeDelta", {100, 100}}});
    json object = {{"name", name}, {"components", components}, {"children", children}};
    if (!active) object["active"] = false;
    return object;
}

// The calendar: a popup (backdrop, panel) holding seven cells, the last one without a glow,
// and its manager; or (for the popup operations alone) the popup shown, without the manager.
std::string CalendarScene(bool withManager = true) {
    json cells = json::array();
    std::vector<std::string> paths;
    for (int i = 1; i <= kCells; ++i) {
        const std::string name = "Day" + std::to_string(i), path = "Canvas/Daily/Panel/" + name;
        json cell = {{"type", "DailyList"}, {"_dayImage", path + "/Gift"}, {"_frameImage", path},
                     {"_stampImage", path + "/Stamp"}};
        json children = {Element("Gift", {{{"type", "Image"}, {"sprite", "Authored"}}}),
                         Element("Stamp", {{{"type", "Image"}}}, json::array(), false)};
        // Day7 gets neither the Glow child nor the _effect field, so the scene also covers a cell
        // that lacks the optional glow. CellLook accepts its "today" look without one.
        if (i < kCells) {
            cell["_effect"] = path + "/Glow";
            children.push_back(Element("Glow", {{{"type", "Image"}}}, json::array(), false));
        }
        cells.push_back(Element(name, {{{"type", "Image"}, {"sprite", "Authored"}}, cell}, children));
        paths.push_back(path);
    }
    // Added after the seven cells, so that Day1 stays child 0 of the panel, where FirstCell looks
    // for it.
    cells.push_back(Element("Sparkle", {}, json::array(), false));
    // Backdrop first and panel second is the child order a popup must have. With the manager the
    // popup starts hidden, so seeing it active later means the daily check brought it up; without
    // the manager it starts shown.
    json popup = Element("Daily", {},
                         {Element("Shade", {{{"type", "Image"}, {"color", {0.1, 0.1, 0.1, 1.0}}}}),
                          Element("Panel", {{{"type", "Image"}}}, cells)},
                         !withManager);
    // The order of these objects matters: Popup() takes the canvas at index 2, and Manager() and
    // the erase below take the daily manager at index 3. Its component is at index 0, as this
    // object is not built through Element and has no RectTransform.
    json scene = {{"objects",
                   {{{"name", "DataManager"}, {"components", {{{"type", "DataManager"}}}}},
                    {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
                    {{"name", "Canvas"},
                     {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                     {"children", {popup}}},
                    {{"name", "DailyManager"},
                     {"components",
                      {{{"type", "DailyManager"}, {"_dailyPopup", "Canvas/Daily"}, {"_dailyFrames", paths},
                        {"_particle", "Canvas/Daily/Panel/Sparkle"}, {"DaySprite", "Day"}, {"FrameSprite", "Frame"},
                        {"CurrentDaySprite", "DayToday"}, {"CurrentFrameSprite", "FrameToday"}}}}}}}};
    if (!withManager) scene["objects"].erase(3);
    return scene.dump();
}

// The game clock of the world in play advances the fixed wall clock, as in a seeded run.
const engine::World* g_clockWorld = nullptr;
// Gives 0 while no world is in play, so a clock read before or after a start does not touch a dead
// world.
double ClockWorldSeconds() { return g_clockWorld ? g_clockWorld->Time().unscaledTime : 0.0; }

// What one start showed and kept.
struct Seen {
    // Everything is copied out as plain values, because the world and its components are gone once
    // StartAt returns.
    int dayCount = 0;
    std::optional<std::string> lastLogin;
    bool popup = false;          // the calendar came up
    bool particleFlashed = false;  // the celebration showed a second in, and had gone 3 s in
    std::vector<std::string> cells;  // per cell: "today", "stamped" or "plain"
    std::vector<std::string> warnings;
    int checked = 0;             // Checked raises heard
};

class DailyCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        scene = testing_support::WriteTempFile("daily.json", CalendarScene());
    }

    // The record goes under the same file name and folder that the test later loads it from. The
    // ASSERT leaves only this helper when a save fails, not the calling test.
    void Store(int dayCount, std::optional<std::string> lastLogin) {
        GameData record;
        record.DayCount = dayCount;
        record.LastLogin = std::move(lastLogin);
        ASSERT_TRUE(SaveLoadManager::Save(record, "RV.dat", DataManager::SaveFolder));
    }

    // One start of the game at `now`: the first frames, then the celebration's time.
    Seen StartAt(std::chrono::system_clock::time_point now) {
        // Declared before the world, so it outlives the listener, whose callback holds a reference
        // to it.
        Seen seen;
        engine::World world;
        testing_support::SetUpTestWorld(world);
        // Set before the clock is fixed, so that the time read during loading and the first frames
        // already follows this world.
        g_clockWorld = &world;
        testing_support::ScopedFixedClock clock(now, ClockWorldSeconds);
        engine::LogCapture log;
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
        // The listener is in place before the scene loads; the check runs in the first frames, and
        // a later one would miss its raise.
        testing_support::Recorder* listener = world.CreateObject("Listener")->AddComponent<testing_support::Recorder>();
        DailyManager::Checked.Listen(*listener, [&seen] { ++seen.checked; });
        EXPECT_TRUE(world.LoadMainScene(scene));
        // Two frames are enough for the check to have run and the popup to be up, if it comes up
        // at all.
        Step(world, 2);
        DailyManager& daily = *DailyManager::Instance();
        seen.popup = daily._dailyPopup->ActiveSelf();
        // The first look at the celebration falls at frame 62, about 1.03 s, and the second at
        // frame 182, about 3.03 s.
        Step(world, 60);  // a second in
        engine::SceneObject* particle = daily._particle.Get();
        const bool shownAtOne = particle->ActiveSelf();
        Step(world, 120);  // three seconds in
        // Both halves are needed: a particle that is hidden at both looks, or shown at both, does
        // not count as a flash.
        seen.particleFlashed = shownAtOne && !particle->ActiveSelf();
        EXPECT_TRUE(shownAtOne || !particle->ActiveSelf()) << "the celebration stayed";

        DataManager& data = *DataManager::Instance();
        seen.dayCount = data.DayCount;
        seen.lastLogin = data.LastLogin;
        // Days count from 1 and the manager's list from 0, hence the shift by one.
        for (int i = 1; i <= kCells; ++i) seen.cells.push_back(CellLook(*daily._dailyFrames[i - 1]->Object(), i));
        seen.warnings = log.Texts(engine::LogLevel::Warning);
        // Holds for each start in these tests, those with a damaged login included: that is a
        // warning, not an error.
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
        // Cleared while the world still exists, so the pointer does not dangle between two starts.
        g_clockWorld = nullptr;
        return seen;
    }

    static void Step(engine::World& world, int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }

    // How a cell is painted: today (highlighted pictures, glow, no stamp), stamped (plain
    // pictures, the gift hidden, the stamp shown) or plain (the gift, no stamp, no glow).
    static std::string CellLook(engine::SceneObject& cell, int day) {
        // Returns null for a child that is not there. Only the glow may be missing, so only its
        // lookup is checked before use.
        auto child = [&](const std::string& name) -> engine::SceneObject* {
            for (int i = 0; i < cell.GetTransform().ChildCount(); ++i)
                if (cell.GetTransform().GetChild(i)->Object()->Name() == name) return cell.GetTransform().GetChild(i)->Object();
            return nullptr;
        };
        const std::string frame = cell.GetComponent<engine::Image>()->sprite;
        engine::SceneObject* gift = child("Gift");
        const std::string picture = gift->GetComponent<engine::Image>()->sprite;
        const bool stamp = child("Stamp")->ActiveSelf();
        const bool glow = child("Glow") && child("Glow")->ActiveSelf();
        if (frame == "FrameToday" && picture == "DayToday" && gift->ActiveSelf() && !stamp && (glow || day == kCells))
            return "today";
        if (frame == "Frame" && picture == "Day" && !gift->ActiveSelf() && stamp && !glow) return "stamped";
        if (frame == "Frame" && picture == "Day" && gift->ActiveSelf() && !stamp && !glow) return "plain";
        // A look that fits none of the three is spelled out in full, so a failed comparison of the
        // cells shows what was painted instead of a bare mismatch.
        return "frame " + frame + ", picture " + picture + (gift->ActiveSelf() ? " shown" : " hidden") +
               (stamp ? ", stamp" : "") + (glow ? ", glow" : "");
    }

    // Each test gets its own fixture and with it a new temporary folder, so a saved record passes
    // between the starts of one test but not from one test to the next.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    std::string scene;
};

// The cells of a calendar with `today` current and the days before it stamped.
std::vector<std::string> Calendar(int today) {
    std::vector<std::string> cells;
    // A day past the last cell leaves no "today": Calendar(3) is two stamped, one today and four
    // plain, while Calendar(8) is seven stamped.
    for (int i = 1; i <= kCells; ++i) cells.push_back(i < today ? "stamped" : i == today ? "today" : "plain");
    return cells;
}

// PrintTo makes the test output show the row's name instead of the raw bytes of the struct.
struct Check {
    const char* what;
    int storedDays;
    std::optional<std::string> storedLogin;  // none: a new player
    const char* now;
    int days;      // DayCount afterwards
    bool counted;  // a new day: the calendar pops up and the celebration flashes
    const char* login;
    friend void PrintTo(const Check& c, std::ostream* os) { *os << c.what; }
};

class DailyCheckCases : public DailyCheckTest, public ::testing::WithParamInterface<Check> {};

TEST_P(DailyCheckCases, CountsTheDayShowsTheCalendarAndKeepsTheTime) {
    const Check& c = GetParam();
    Store(c.storedDays, c.storedLogin);
    const Seen seen = StartAt(Utc(c.now));
    EXPECT_EQ(seen.dayCount, c.days);
    EXPECT_EQ(seen.lastLogin, std::optional<std::string>(c.login));
    // A counted day past the reward days changes the record but shows nothing: the eighth day goes
    // from 7 to 8 with no popup and no flash.
    const bool rewardDay = c.counted && c.days <= DailyManager::kRewardDays;
    EXPECT_EQ(seen.popup, rewardDay);
    EXPECT_EQ(seen.particleFlashed, rewardDay);
    EXPECT_EQ(seen.cells, Calendar(c.days));
    EXPECT_EQ(seen.checked, 1);
    // What was kept is what the next start reads.
    const std::optional<GameData> saved = SaveLoadManager::Load("RV.dat", DataManager::SaveFolder);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->DayCount, c.days);
    EXPECT_EQ(saved->LastLogin, std::optional<std::string>(c.login));
    // Only a login that is there, is not empty and cannot be read deserves a warning. A missing or
    // empty one belongs to a new player, so those two rows expect none.
    const bool damaged = c.storedLogin && !c.storedLogin->empty() && !DailyManager::ParseLogin(*c.storedLogin);
    EXPECT_EQ(seen.warnings.size(), damaged ? 1u : 0u);
}

// What counts is the UTC date, not the hours between starts: 00:00:05 to 23:59:59 on one date adds
// nothing, while 23:59 to 00:01 two minutes later adds a day. A different date counts in either
// direction, so a clock set back by a day still takes 2 to 3, and a skipped day adds one, not two.
// An unreadable login counts as none, so the start is a new day even when its text seems to name
// the same date.
INSTANTIATE_TEST_SUITE_P(
    Starts, DailyCheckCases,
    ::testing::Values(
        Check{"FirstDay", 0, std::nullopt, "2026-12-24T10:00:00Z", 1, true, "24.12.2026 10:00:00"},
        Check{"FirstDayOfAnEmptyLogin", 0, "", "2026-12-24T10:00:00Z", 1, true, "24.12.2026 10:00:00"},
        Check{"SameDayAgain", 1, "24.12.2026 00:00:05", "2026-12-24T23:59:59Z", 1, false, "24.12.2026 23:59:59"},
        Check{"NextDay", 1, "24.12.2026 10:00:00", "2026-12-25T09:30:00Z", 2, true, "25.12.2026 09:30:00"},
        Check{"ASkippedDayIsNotCounted", 2, "25.12.2026 10:00:00", "2026-12-27T08:00:00Z", 3, true,
              "27.12.2026 08:00:00"},
        Check{"SeventhDay", 6, "29.12.2026 10:00:00", "2026-12-30T10:00:00Z", 7, true, "30.12.2026 10:00:00"},
        Check{"EighthDayIsCountedQuietly", 7, "30.12.2026 10:00:00", "2026-12-31T10:00:00Z", 8, true,
              "31.12.2026 10:00:00"},
        Check{"ClockSetBackwards", 2, "25.12.2026 10:00:00", "2026-12-24T10:00:00Z", 3, true, "24.12.2026 10:00:00"},
        Check{"DamagedLastLogin", 2, "2026-12-25 10:00:00", "2026-12-25T10:00:00Z", 3, true, "25.12.2026 10:00:00"},
        Check{"ImpossibleDateInLastLogin", 2, "31.02.2026 10:00:00", "2026-12-25T10:00:00Z", 3, true,
              "25.12.2026 10:00:00"},
        Check{"LastLoginBefore1970", 2, "30.03.1816 10:00:00", "2026-12-25T10:00:00Z", 3, true,
              "25.12.2026 10:00:00"},
        Check{"LastLoginAfter2199", 2, "31.12.9999 23:59:59", "2026-12-25T10:00:00Z", 3, true,
              "25.12.2026 10:00:00"},
        Check{"FirstAndLastDaysOfTheRange", 2, "01.01.1970 00:00:00", "2199-12-31T23:59:59Z", 3, true,
              "31.12.2199 23:59:59"},
        Check{"UtcMidnightBetweenTwoStarts", 1, "24.12.2026 23:59:00", "2026-12-25T00:01:00Z", 2, true,
              "25.12.2026 00:01:00"},
        Check{"NewYear", 3, "31.12.2026 22:00:00", "2027-01-01T01:00:00Z", 4, true, "01.01.2027 01:00:00"}),
    [](const ::testing::TestParamInfo<Check>& info) { return std::string(info.param.what); });

// The warning names the file and the field, and says what the check does instead.
TEST_F(DailyCheckTest, ADamagedLastLoginIsOneWarningNamingTheFileAndField) {
    Store(2, "yesterday");
    const Seen seen = StartAt(Utc("2026-12-25T10:00:00Z"));
    ASSERT_EQ(seen.warnings.size(), 1u);
    // The folder and file names are written out here, so a change of where the record is kept
    // shows up in this test. The path is built by the filesystem library to get the platform's
    // separators.
    EXPECT_EQ(seen.warnings[0], (engine::DataFolder::Path() / "GD" / "RV.dat").string() +
                                    ": LastLogin \"yesterday\" is not a time written dd.MM.yyyy HH:mm:ss; "
                                    "counted as no login");
}

// A last login written right but outside the times the game reads says so.
TEST_F(DailyCheckTest, ALastLoginOutsideTheRangeIsOneWarningSayingSo) {
    // The first second past the range. The date is real and well written, so the warning must give
    // the range as the reason and not the format.
    Store(2, "01.01.2200 00:00:00");
    const Seen seen = StartAt(Utc("2026-12-25T10:00:00Z"));
    ASSERT_EQ(seen.warnings.size(), 1u);
    EXPECT_EQ(seen.warnings[0], (engine::DataFolder::Path() / "GD" / "RV.dat").string() +
                                    ": LastLogin \"01.01.2200 00:00:00\" is outside the times the game reads, "
                                    "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z; counted as no login");
    EXPECT_EQ(seen.dayCount, 3);
}

// Seven starts on seven days, a second start on the same day between them: the calendar
// fills up and shows once a day; the eighth day only counts.
TEST_F(DailyCheckTest, AWeekOfStartsFillsTheCalendarOnceADay) {
    // Nothing is stored beforehand: the first start finds no record and must count day 1. From
    // then on each start reads what the one before it saved.
    const char* days[] = {"2026-12-24", "2026-12-25", "2026-12-26", "2026-12-27",
                          "2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31"};
    int day = 0;
    for (const char* date : days) {
        ++day;
        const Seen first = StartAt(Utc((std::string(date) + "T08:00:00Z").c_str()));
        EXPECT_EQ(first.dayCount, day) << date;
        EXPECT_EQ(first.popup, day <= 7) << date;
        EXPECT_EQ(first.cells, Calendar(day)) << date;
        // Twelve hours later on the same date: the count stays and neither the popup nor the
        // celebration comes again.
        const Seen again = StartAt(Utc((std::string(date) + "T20:00:00Z").c_str()));
        EXPECT_EQ(again.dayCount, day) << date;
        EXPECT_FALSE(again.popup) << date;
        EXPECT_FALSE(again.particleFlashed) << date;
    }
}

// The text has a fixed width and must match in full, so a missing leading zero, another separator
// or one trailing space is enough to refuse it.
TEST(DailyLoginText, ReadsBackWhatItWritesAndNothingElse) {
    const auto moment = engine::Clock::ParseUtc("2027-03-09T07:05:04Z").value();
    EXPECT_EQ(DailyManager::FormatLogin(moment), "09.03.2027 07:05:04");
    EXPECT_EQ(DailyManager::ParseLogin("09.03.2027 07:05:04"), moment);
    // The fraction is cut off, not rounded: 4.999 seconds is written as 04.
    EXPECT_EQ(DailyManager::FormatLogin(moment + std::chrono::milliseconds(999)), "09.03.2027 07:05:04");
    for (const char* damaged : {"9.3.2027 07:05:04", "09.03.2027 7:05:04", "09-03-2027 07:05:04", "09.03.2027T07:05:04",
                                "09.13.2027 07:05:04", "29.02.2027 07:05:04", "09.03.2027 24:00:00",
                                "09.03.2027 07:60:00", "09.03.2027 07:05:04 ", "", "??.03.2027 07:05:04"})
        EXPECT_FALSE(DailyManager::ParseLogin(damaged)) << damaged;
    // The leap day is refused above for 2027 and accepted here for 2028, so the date is checked
    // against the real calendar.
    EXPECT_TRUE(DailyManager::ParseLogin("29.02.2028 23:59:59"));
    // The times the game reads, and no further.
    EXPECT_EQ(DailyManager::ParseLogin("01.01.1970 00:00:00"), std::chrono::system_clock::time_point{});
    EXPECT_EQ(DailyManager::ParseLogin("31.12.2199 23:59:59"), engine::Clock::ParseUtc("2199-12-31T23:59:59Z"));
    for (const char* outside : {"31.12.1969 23:59:59", "01.01.2200 00:00:00", "30.03.1816 00:00:00",
                                "31.12.9999 23:59:59", "01.01.0000 00:00:00"}) {
        // Starts as false, so the true expected below can only come from ParseLogin.
        bool outsideRange = false;
        EXPECT_FALSE(DailyManager::ParseLogin(outside, &outsideRange)) << outside;
        EXPECT_TRUE(outsideRange) << outside;
    }
    // Starts as true on purpose: the expected false then proves that ParseLogin writes the flag
    // for a damaged text too, and does not leave the caller's value standing.
    bool outsideRange = true;
    EXPECT_FALSE(DailyManager::ParseLogin("31.02.2026 10:00:00", &outsideRange));
    EXPECT_FALSE(outsideRange) << "no real date: damaged, not outside";
}

// ---------------------------------------------------------------- authored faults

struct Fault {
    // The error is matched as a whole after the file's path. It opens with the path of the object
    // at fault, then the component and field.
    const char* what;
    void (*spoil)(json& scene);
    const char* error;  // after "<file>: "
    friend void PrintTo(const Fault& f, std::ostream* os) { *os << f.what; }
};

// These three return references into the given scene, so an edit made through them changes the
// document that is then written out. They depend on the order in which CalendarScene builds its
// objects.
json& Manager(json& scene) { return scene["objects"][3]["components"][0]; }
json& Popup(json& scene) { return scene["objects"][2]["children"][0]; }
// From the popup: child 1 is the panel, its child 0 is Day1, and component 2 is the DailyList,
// behind the RectTransform and the Image.
json& FirstCell(json& scene) { return Popup(scene)["children"][1]["children"][0]["components"][2]; }

class DailySceneFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(DailySceneFaults, AreRefusedWithTheFieldNamed) {
    game::RegisterGameComponents();
    // Each case starts from a fresh copy of the good scene, so the single change made by spoil is
    // the only reason to refuse it.
    json scene = json::parse(CalendarScene());
    GetParam().spoil(scene);
    const std::string path = testing_support::WriteTempFile("spoilt.json", scene.dump());
    engine::World world;
    engine::LogCapture log;
    EXPECT_FALSE(engine::LoadSceneFile(world, path));
    // The whole list is compared, so a second error following from the first would fail the case
    // as well.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{path + ": " + GetParam().error});
    // A refused scene must leave nothing half built: the objects ahead of the faulty one are not
    // in the world either.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Both ways of not being a popup give the same message: Shade has no children at all, and erasing
// component 1 of the backdrop takes its Image and leaves the RectTransform. The null entry stands
// fourth, so a check of the first cell alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DailySceneFaults,
    ::testing::Values(
        Fault{"NoPopup", [](json& s) { Manager(s).erase("_dailyPopup"); },
              "DailyManager: DailyManager._dailyPopup: the calendar needs its popup"},
        Fault{"PopupWithoutChildren", [](json& s) { Manager(s)["_dailyPopup"] = "Canvas/Daily/Shade"; },
              "DailyManager: DailyManager._dailyPopup: a popup holds its backdrop image as child 0 and its panel as "
              "child 1"},
        Fault{"PopupWithoutBackdropImage", [](json& s) { Popup(s)["children"][0]["components"].erase(1); },
              "DailyManager: DailyManager._dailyPopup: a popup holds its backdrop image as child 0 and its panel as "
              "child 1"},
        Fault{"EmptyCellEntry", [](json& s) { Manager(s)["_dailyFrames"][3] = nullptr; },
              "DailyManager: DailyManager._dailyFrames: every entry must name a day cell"},
        Fault{"CellWithoutStamp", [](json& s) { FirstCell(s).erase("_stampImage"); },
              "Canvas/Daily/Panel/Day1: DailyList._stampImage: a day cell needs its stamp"},
        Fault{"CellWithoutDayPicture", [](json& s) { FirstCell(s).erase("_dayImage"); },
              "Canvas/Daily/Panel/Day1: DailyList._dayImage: a day cell needs its day picture"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------- the popup operations

class PopupTest : public ::testing::Test {
protected:
    // The scene is built without the daily manager, so nothing but the test's own calls shows or
    // hides the popup. The ASSERTs stop the setup before a failed load or lookup is dereferenced.
    void SetUp() override {
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
        ASSERT_TRUE(engine::LoadSceneFile(world, testing_support::WriteTempFile("popup.json", CalendarScene(false))));
        popup = world.Find("Canvas/Daily");
        ASSERT_NE(popup, nullptr);
        shade = world.Find("Canvas/Daily/Shade")->GetComponent<engine::Image>();
        panel = &world.Find("Canvas/Daily/Panel")->GetTransform();
        game = world.Find("GameManager")->GetComponent<GameManager>();
    }
    void Seconds(float seconds) {
        // The half rounds to the nearest frame. In float arithmetic 0.35 s may come out just under
        // 21 frames, and plain truncation would then step only 20.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }

    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    engine::SceneObject* popup = nullptr;
    engine::Image* shade = nullptr;
    engine::Transform* panel = nullptr;
    GameManager* game = nullptr;
};

TEST_F(PopupTest, ShowFadesTheBackdropInFromClearAndGrowsThePanel) {
    // The authored alpha of 1 is checked first, so the 0 seen after the call is known to be set by
    // ShowPopup. No frame runs in between: the clear backdrop and the zero scale must be there at
    // once, or the popup would flash up at full size.
    ASSERT_FLOAT_EQ(shade->color.a, 1.0f);
    game->ShowPopup(popup);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FLOAT_EQ(shade->color.a, 0.0f);
    EXPECT_FLOAT_EQ(shade->color.r, 0.1f);
    EXPECT_EQ(panel->LocalScale(), glm::vec3(0.0f));
    Seconds(0.35f);
    EXPECT_GT(panel->LocalScale().x, 1.0f) << "the panel overshoots on its way";
    // Now 0.6 s in. The backdrop ends at 0.9 and not at its authored 1, and the panel has settled
    // back from its overshoot to exactly 1.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(shade->color.a, 0.9f);
    EXPECT_EQ(panel->LocalScale(), glm::vec3(1.0f));
}

TEST_F(PopupTest, HideKeepsTheContainerUntilTheFadeEnds) {
    game->ShowPopup(popup);
    Seconds(0.6f);
    game->HidePopup(popup);
    // Together with the 0.1 s further down this brackets the end of the fade: the popup is still
    // active 0.45 s after the call and gone by 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_LT(shade->color.a, 0.9f);
    Seconds(0.1f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FLOAT_EQ(shade->color.a, 0.0f);
    EXPECT_EQ(panel->LocalScale(), glm::vec3(0.0f));
}

// A popup shown again while it closes stays up: the closing fade no longer takes it away.
TEST_F(PopupTest, ShownAgainWhileClosingItStays) {
    game->ShowPopup(popup);
    Seconds(0.6f);
    game->HidePopup(popup);
    // Well inside the closing fade, which is still running at 0.45 s.
    Seconds(0.2f);
    game->ShowPopup(popup);
    // Long enough for both fades: the old closing one would have ended by now and switched the
    // popup off if the second ShowPopup had left it in force.
    Seconds(1.0f);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FLOAT_EQ(shade->color.a, 0.9f);
    EXPECT_EQ(panel->LocalScale(), glm::vec3(1.0f));
}

TEST_F(PopupTest, ObjectsShowAndHide) {
    // No frames are stepped in this test, so both calls must take effect at once, unlike the popup
    // fades.
    game->ShowObject(popup);
    EXPECT_TRUE(popup->ActiveSelf());
    game->HideObject(popup);
    EXPECT_FALSE(popup->ActiveSelf());
}

// Something that is not a popup (no backdrop image, no panel) is named and left as it is.
TEST_F(PopupTest, NotAPopupIsOneErrorAndLeftAlone) {
    // This object has no children, so it lacks both the backdrop and the panel. It is active and
    // at scale 1, which makes an unwanted change by either call visible at the end.
    engine::SceneObject* lone = world.Find("DataManager");
    engine::LogCapture log;
    game->ShowPopup(lone);
    game->HidePopup(lone);
    game->ShowPopup(nullptr);
    // One error per call, in call order. A null popup has a message of its own, as there is no
    // object to name.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "ShowPopup: DataManager is not a popup (child 0 with an image, child 1 the panel)",
                  "HidePopup: DataManager is not a popup (child 0 with an image, child 1 the panel)",
                  "ShowPopup: no popup given"}));
    EXPECT_TRUE(lone->ActiveSelf());
    EXPECT_EQ(lone->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
