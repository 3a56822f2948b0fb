// Publisher SDK: readiness one frame after start-up, listeners called once, level
// events kept, appended to analytics.jsonl and traced; the log survives a full disk,
// refuses a symbolic link and stays bounded, as does the list of recent events.
#include "engine/platform/publisher.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using platform_test::FileText;
using platform_test::PutFile;
using platform_test::TempFolder;

namespace {

// Each test starts from a fresh SDK writing into its own data folder.
class PublisherTest : public ::testing::Test {
protected:
    std::filesystem::path AnalyticsFile() const { return _folder / "data/analytics.jsonl"; }

    // Parses each line by itself. A half-written or joined line makes parse throw, which fails the
    // calling test, so using this helper also checks that the log is well formed.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(FileText(AnalyticsFile()));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // The order of the members matters: _data's initializer reads _folder, and destruction runs
    // backwards, so the data folder setting goes before the folder it points into. The "data"
    // subfolder is only named here, not created.
    TempFolder _folder;
    testing_support::ScopedPublisher _publisher;
    testing_support::ScopedDataFolder _data{_folder / "data"};
};

}  // namespace

TEST_F(PublisherTest, ReadinessArrivesOnTheFirstTickAfterInitialize) {
    int calls = 0;
    Publisher::AddReadyListener([&] { ++calls; });

    Publisher::Tick();  // not started yet: nothing happens
    EXPECT_FALSE(Publisher::IsReady());
    // Initialize only starts the SDK. Readiness and the listener calls wait for the next Tick, so
    // code that registers later in the same frame is still told.
    Publisher::Initialize();
    EXPECT_FALSE(Publisher::IsReady());
    EXPECT_EQ(calls, 0);

    Publisher::Tick();
    EXPECT_TRUE(Publisher::IsReady());
    EXPECT_EQ(calls, 1);

    // A second Initialize does not start another round: the listener stays at one call through two
    // more ticks.
    Publisher::Initialize();
    Publisher::Tick();
    Publisher::Tick();
    EXPECT_EQ(calls, 1);
}

TEST_F(PublisherTest, ListenersAreCalledOnceInOrderAndMayRemoveThemselvesOrOthers) {
    std::vector<std::string> calls;
    // The ids live outside the lambdas, which capture them by reference, because an id is known
    // only once AddReadyListener has returned.
    ReadyListenerId self = 0;
    ReadyListenerId later = 0;
    Publisher::AddReadyListener([&] {
        // The ready flag is set before the listeners run, so a listener that asks sees true,
        // printed as 1.
        calls.push_back("first sees ready=" + std::to_string(Publisher::IsReady()));
    });
    // Changes the list while it is being walked: this listener removes itself and one that has not
    // had its turn. The walk must skip "later" and still reach "last".
    self = Publisher::AddReadyListener([&] {
        calls.push_back("self");
        Publisher::RemoveReadyListener(self);
        Publisher::RemoveReadyListener(later);
        // Too late to join: the SDK is ready now.
        EXPECT_EQ(Publisher::AddReadyListener([&] { calls.push_back("joined during"); }), 0u);
    });
    later = Publisher::AddReadyListener([&] { calls.push_back("later"); });
    ReadyListenerId removed = Publisher::AddReadyListener([&] { calls.push_back("removed"); });
    Publisher::AddReadyListener([&] { calls.push_back("last"); });
    // Removed before the start, the simple case beside the removals made during the calls.
    Publisher::RemoveReadyListener(removed);

    Publisher::Initialize();
    Publisher::Tick();
    Publisher::Tick();

    EXPECT_EQ(calls, (std::vector<std::string>{"first sees ready=1", "self", "last"}));
}

TEST_F(PublisherTest, AListenerAddedAfterReadyIsNeverCalled) {
    Publisher::Initialize();
    Publisher::Tick();
    bool called = false;
    // The id 0 means the listener was not taken. A caller that may be late has to look at
    // IsReady() itself, since no call will come.
    EXPECT_EQ(Publisher::AddReadyListener([&] { called = true; }), 0u);
    Publisher::Tick();
    EXPECT_FALSE(called);
}

TEST_F(PublisherTest, ResetStartsOverAndOldIdsDoNotTouchNewListeners) {
    // Kept across the Reset below to stand for a caller that still holds an id from the earlier
    // run.
    ReadyListenerId old_id = Publisher::AddReadyListener([] {});
    Publisher::LevelStarted(1);
    Publisher::Initialize();
    Publisher::Tick();

    Publisher::Reset();
    EXPECT_FALSE(Publisher::IsReady());
    EXPECT_TRUE(Publisher::Events().empty());

    int calls = 0;
    Publisher::AddReadyListener([&] { ++calls; });
    // If ids began again from the same number after Reset, this would remove the new listener and
    // the count at the end would be 0, not 1.
    Publisher::RemoveReadyListener(old_id);
    Publisher::Tick();  // not initialized again yet
    EXPECT_EQ(calls, 0);
    Publisher::Initialize();
    Publisher::Tick();
    EXPECT_EQ(calls, 1);
}

TEST_F(PublisherTest, LevelEventsAreKeptAppendedAsJsonLinesAndTraced) {
    ASSERT_FALSE(std::filesystem::exists(_folder / "data"));  // the first event creates the folder
    LogCapture log;

    Publisher::LevelStarted(3);  // before Initialize: still recorded, as the real SDKs queue them
    Publisher::Initialize();
    Publisher::LevelCompleted(3, "stars=2");
    // The level is beyond 32 bits, to show that it comes through whole in the event, the trace and
    // the file; the quotes in the text need escaping in the JSON line.
    Publisher::LevelFailed(9000000000LL, "time \"out\"");

    const auto& events = Publisher::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "level_started");
    EXPECT_EQ(events[1].name, "level_completed");
    EXPECT_EQ(events[1].custom, "stars=2");
    EXPECT_EQ(events[2].name, "level_failed");
    EXPECT_EQ(events[2].level, 9000000000LL);

    // The trace names the event and the level only; the custom text is left to the event list and
    // the file.
    EXPECT_EQ(log.All(), (std::vector<std::string>{"# event level_started 3", "# event level_completed 3",
                                                    "# event level_failed 9000000000"}));

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex iso_utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Exactly four fields: event, level, custom and time, each compared with the event in
        // memory.
        EXPECT_EQ(lines[i].size(), 4u) << lines[i];
        EXPECT_EQ(lines[i]["event"], events[i].name);
        EXPECT_EQ(lines[i]["level"], events[i].level);
        EXPECT_EQ(lines[i]["custom"], events[i].custom);
        EXPECT_EQ(lines[i]["time"], events[i].time);
        EXPECT_TRUE(std::regex_match(events[i].time, iso_utc)) << events[i].time;
    }
    EXPECT_EQ(lines[2]["custom"], "time \"out\"");
    // The event name leads the line, for people reading the file.
    EXPECT_EQ(FileText(AnalyticsFile()).rfind("{\"event\":\"level_started\",\"level\":3,", 0), 0u);
}

// The events' times come from the game's clock, as a seeded or --clock run sets it, so such
// a run writes the same log every time it is played.
TEST_F(PublisherTest, EventTimesAreTheGamesClock) {
    static double elapsed = 0.0;
    // A static keeps its value when the test is run again in the same process, so it is set back
    // here. Being static, it can also be used by the clock's lambda without a capture.
    elapsed = 0.0;
    testing_support::ScopedFixedClock clock(Clock::ParseUtc("2031-05-06T07:08:09Z").value(), [] { return elapsed; });
    Publisher::LevelStarted(1);
    // 61.5 seconds after 07:08:09 is 07:09:10.5; the log keeps whole seconds and drops the rest,
    // giving 07:09:10.
    elapsed = 61.5;
    Publisher::LevelCompleted(1);
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2031-05-06T07:08:09Z");
    EXPECT_EQ(lines[1]["time"], "2031-05-06T07:09:10Z");
}

TEST_F(PublisherTest, EventsAreAppendedToWhatIsAlreadyThere) {
    std::filesystem::create_directories(_folder / "data");
    // The time "x" could not come from the SDK, so finding it afterwards shows that the first line
    // was kept and not written anew.
    PutFile(AnalyticsFile(), "{\"event\":\"level_started\",\"level\":1,\"custom\":\"\",\"time\":\"x\"}\n");

    Publisher::LevelCompleted(1);

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "x");
    EXPECT_EQ(lines[1]["event"], "level_completed");
}

TEST_F(PublisherTest, AFailedAppendWarnsOnceAndTheGameGoesOn) {
    PutFile(_folder / "file", "a regular file, not a folder");
    // The data folder lies beneath a regular file and so cannot be created, which makes the append
    // fail.
    DataFolder::SetOverride(_folder / "file/sub");
    LogCapture log;

    Publisher::LevelStarted(2);

    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("level_started 2"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Contains(LogLevel::Trace, "event level_started 2"));
    // The event list does not depend on the file: the event is kept although it could not be
    // appended.
    ASSERT_EQ(Publisher::Events().size(), 1u);
}

TEST_F(PublisherTest, AFullDiskLeavesNoHalfLineAndTheNextEventStartsItsOwn) {
    Publisher::LevelStarted(1);
    const std::string before = FileText(AnalyticsFile());
    LogCapture log;

    // With 10 bytes free a line can begin but not finish. What was written has to be cut off
    // again, or the next event would be joined to the fragment.
    engine::testing::SetPublisherDiskSpace(10);  // room for the start of a line, not all of it
    Publisher::LevelCompleted(1);
    Publisher::LevelStarted(2);  // still full: no second warning
    EXPECT_EQ(FileText(AnalyticsFile()), before) << "the file is back to its length before the write";
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("level_completed 1"), std::string::npos);

    engine::testing::SetPublisherDiskSpace(std::nullopt);
    // An append that works ends the run of failures, which is what lets the next failure warn
    // again.
    Publisher::LevelCompleted(2);
    engine::testing::SetPublisherDiskSpace(0);
    Publisher::LevelStarted(3);  // full again after an append that worked: it says so again
    engine::testing::SetPublisherDiskSpace(std::nullopt);

    auto lines = AnalyticsLines();  // every line parses on its own
    // Of the five events, only the first and the completion of level 2 found room.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[1]["level"], 2);
    // One warning for each run of failures: the first covers two lost events, the second one.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(Publisher::Events().size(), 5u) << "the game's events are kept whatever the disk does";
}

TEST_F(PublisherTest, ASymbolicLinkInPlaceOfTheLogIsNotFollowed) {
    std::filesystem::create_directories(_folder / "data");
    PutFile(_folder / "elsewhere.txt", "someone else's file\n");
    std::filesystem::create_symlink(_folder / "elsewhere.txt", AnalyticsFile());
    LogCapture log;

    Publisher::LevelStarted(1);
    // The second event meets the same link, and still only one warning is expected.
    Publisher::LevelCompleted(1);

    EXPECT_EQ(FileText(_folder / "elsewhere.txt"), "someone else's file\n");
    auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("symbolic link"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Contains(LogLevel::Trace, "event level_completed 1"));
}

TEST_F(PublisherTest, AFullLogMovesAsideReplacingTheOlderOne) {
    std::filesystem::create_directories(_folder / "data");
    auto older = _folder / "data/analytics.jsonl.1";
    PutFile(older, "the oldest events\n");
    // A run of 'x' is not JSON, so if the new event were appended to it instead of going to a new
    // file, AnalyticsLines() would throw.
    const std::string nearlyFull(Publisher::kLogFileLimit - 40, 'x');
    PutFile(AnalyticsFile(), nearlyFull);

    Publisher::LevelStarted(7);  // a line of more than 40 bytes does not fit

    EXPECT_EQ(FileText(older), nearlyFull);
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], 7);

    // A line that fits goes on the end.
    const std::string roomy(Publisher::kLogFileLimit - 400, 'y');
    PutFile(AnalyticsFile(), roomy + "\n");
    Publisher::LevelCompleted(7);
    EXPECT_EQ(FileText(older), nearlyFull);
    EXPECT_EQ(FileText(AnalyticsFile()).rfind(roomy + "\n{\"event\":\"level_completed\"", 0), 0u);
    EXPECT_LE(std::filesystem::file_size(AnalyticsFile()), Publisher::kLogFileLimit);
}

TEST_F(PublisherTest, OnlyTheMostRecentEventsAreKept) {
    // Ten more than the list holds, so levels 1 to 10 drop out and the oldest one kept is level
    // 11.
    const auto count = static_cast<std::int64_t>(Publisher::kKeptEvents) + 10;
    for (std::int64_t level = 1; level <= count; ++level) Publisher::LevelStarted(level);

    const auto& events = Publisher::Events();
    ASSERT_EQ(events.size(), Publisher::kKeptEvents);
    EXPECT_EQ(events.front().level, 11);
    EXPECT_EQ(events.back().level, count);
    EXPECT_EQ(AnalyticsLines().size(), static_cast<std::size_t>(count)) << "the file keeps every one";
}

