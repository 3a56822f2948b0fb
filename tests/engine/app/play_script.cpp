// Play scripts: what a line asks for, and the limits on how long one command may
// keep the game running, checked when the script is read so nothing plays first.
#include "engine/app/play_script.hpp"

#include "engine/platform/clock.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One line to try and the complete message it should produce; the message is compared whole, so
// wording changes in the parser show up here.
struct LimitCase {
    const char* line;
    const char* error;  // empty: the line is taken
};

class PlayScriptLimits : public ::testing::TestWithParam<LimitCase> {};

}  // namespace

TEST_P(PlayScriptLimits, LongWaitsAndFrameCountsAreRefusedNamingFileAndLine) {
    const LimitCase& c = GetParam();
    std::string error;
    std::optional<PlayScript> script = PlayScript::Parse(std::string("frames 1\n") + c.line + "\nquit\n", "long.play", error);
    if (*c.error == '\0') {
        ASSERT_TRUE(script) << error;
        // "frames 1", the tried line and "quit" make three.
        EXPECT_EQ(script->commands.size(), 3u);
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(script);
        EXPECT_EQ(error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayScriptLimits,
    ::testing::Values(LimitCase{"wait 600", ""}, LimitCase{"frames 36000", ""},
                      LimitCase{"drag 1 2 3 4 600", ""},
                      LimitCase{"wait 600.5", "long.play:2: wait 600.5: at most 600 seconds of game time in one command"},
                      LimitCase{"wait 1e9", "long.play:2: wait 1e9: at most 600 seconds of game time in one command"},
                      LimitCase{"frames 36001", "long.play:2: frames 36001: at most 36000 in one command"},
                      LimitCase{"frames 100000000", "long.play:2: frames 100000000: at most 36000 in one command"},
                      LimitCase{"frames 99999999999999999999", "long.play:2: frames takes one whole number, e.g. \"frames 10\""},
                      LimitCase{"drag 1 2 3 4 3600",
                                "long.play:2: drag 3600: at most 600 seconds of game time in one command"},
                      LimitCase{"key left 600", ""},
                      LimitCase{"key left 601", "long.play:2: key 601: at most 600 seconds of game time in one command"},
                      LimitCase{"key left -1", "long.play:2: key takes one key name and, to hold it, seconds, e.g. "
                                               "\"key s\" or \"key left 0.5\""},
                      LimitCase{"key left soon", "long.play:2: key takes one key name and, to hold it, seconds, e.g. "
                                                 "\"key s\" or \"key left 0.5\""},
                      // A point is kept as a float: past a float's range it would be infinite.
                      LimitCase{"tapxy -3e38 3e38", ""},
                      LimitCase{"tapxy 1e39 480", "long.play:2: tapxy takes a screen point in pixels, e.g. \"tapxy 270 480\""},
                      LimitCase{"drag 1 2 3 -1e39 0.5",
                                "long.play:2: drag takes x0 y0 x1 y1 seconds, e.g. \"drag 100 200 300 200 0.5\""}));

// One script with the commands in mixed order, checking that fields land in the right place. Ten
// lines give nine commands, because the comment line yields none.
TEST(PlayScript, ReadsEachCommandWithItsLineAndText) {
    std::string error;
    std::optional<PlayScript> script = PlayScript::Parse(
        "# a comment\nwait 1.5  # half a breath\nframes 10\ntap Scissor Blue\ntapxy 270 480\n"
        "drag 100 200 300 200 0.5\nkey s\nreload\nquit\nkey left 0.4\n",
        "all.play", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 9u);
    const ScriptCommand& wait = script->commands[0];
    EXPECT_EQ(wait.kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(wait.line, 2);
    // The kept text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(wait.text, "wait 1.5");
    EXPECT_DOUBLE_EQ(wait.seconds, 1.5);
    EXPECT_EQ(script->commands[1].frames, 10);
    // Everything after "tap " is one name, inner space included.
    EXPECT_EQ(script->commands[2].name, "Scissor Blue");
    EXPECT_EQ(script->commands[4].kind, ScriptCommand::Kind::Drag);
    // x1 is the third number of the drag line, the x of its second point.
    EXPECT_FLOAT_EQ(script->commands[4].x1, 300.0f);
    EXPECT_DOUBLE_EQ(script->commands[4].seconds, 0.5);
    // Reading goes on past a quit: this one is at index 7 and the held key after it is still
    // command 8.
    EXPECT_EQ(script->commands[7].kind, ScriptCommand::Kind::Quit);
    EXPECT_DOUBLE_EQ(script->commands[5].seconds, 0.0);  // a tap of the key
    EXPECT_EQ(script->commands[8].name, "left");
    EXPECT_DOUBLE_EQ(script->commands[8].seconds, 0.4);  // held
}

// What a `type` line types: the text between the quotes, "#" and spaces included.
struct TypeCase {
    const char* line;
    const char* typed;  // nullptr: the line is refused
};

class PlayScriptType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PlayScriptType, TypesTheQuotedTextOrRefusesTheLine) {
    const TypeCase& c = GetParam();
    std::string error;
    std::optional<PlayScript> script = PlayScript::Parse(std::string("wait 1\n") + c.line + "\n", "type.play", error);
    if (!c.typed) {
        EXPECT_FALSE(script) << c.line;
        // Every refused form gets this same message, whatever is wrong with it.
        EXPECT_EQ(error, "type.play:2: type takes a text in double quotes (\\\" for a quote, \\\\ for a backslash), "
                         "e.g. \"type \\\"Hello\\\"\"");
        return;
    }
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    const ScriptCommand& type = script->commands[1];
    EXPECT_EQ(type.kind, ScriptCommand::Kind::Type);
    EXPECT_EQ(type.line, 2);
    // The typed text arrives in the name field, with quotes removed and escapes resolved.
    EXPECT_EQ(type.name, c.typed);
}

// A "#" inside the quotes is text, while one after the closing quote starts a comment. Spaces
// between the quotes are kept exactly. The two escapes are \" and \\, so \n refuses the line. An
// empty text is a valid line, distinct from the nullptr that marks a refusal, and the two bytes of
// a UTF-8 character pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayScriptType,
    ::testing::Values(TypeCase{"type \"Hello there\"", "Hello there"},
                      TypeCase{"  type   \"  two  spaces \"  # a comment", "  two  spaces "},
                      TypeCase{"type \"#1 fan\"", "#1 fan"},
                      TypeCase{"type \"say \\\"hi\\\" \\\\o/\"", "say \"hi\" \\o/"},
                      TypeCase{"type \"\"", ""},
                      TypeCase{"type \"caf\xC3\xA9\"", "caf\xC3\xA9"},
                      TypeCase{"type Hello", nullptr},
                      TypeCase{"type \"no end", nullptr},
                      TypeCase{"type \"a\" b", nullptr},
                      TypeCase{"type \"a \\n b\"", nullptr},
                      TypeCase{"type", nullptr}));

// The trace text keeps the quotes and backslashes of the source line, unlike the name field, which
// holds the resolved text.
TEST(PlayScript, ATypeLineReadsInItsTraceAsWritten) {
    std::string error;
    std::optional<PlayScript> script = PlayScript::Parse("type \"a \\\"b\\\" c\"  # quoted\n", "t.play", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands[0].text, "type \"a \\\"b\\\" c\"");
}

// The clock line moves the wall clock by whole days, hours, minutes or seconds, or sets
// it to a UTC moment; anything else is refused with the file and line.
TEST(PlayScript, ClockLinesMoveOrSetTheClock) {
    struct Case {
        const char* line;
        long long by;             // seconds, when it moves
        const char* at = nullptr;  // the moment, when it sets
    };
    // A move is expected in seconds, so -90m becomes -90 * 60 = -5400. The 3650-day case is the
    // longest move allowed; 3651 days is among the refusals below.
    for (const Case& c : {Case{"clock +1d", 86400}, Case{"clock -90m", -5400}, Case{"clock +6h", 21600},
                          Case{"clock +30s", 30}, Case{"clock +3650d", 3650LL * 86400},
                          Case{"clock 2026-12-27T09:00:00Z", 0, "2026-12-27T09:00:00Z"}}) {
        std::string error;
        std::optional<PlayScript> script = PlayScript::Parse(std::string(c.line) + "\n", "clock.play", error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        const ScriptCommand& command = script->commands.at(0);
        EXPECT_EQ(command.kind, ScriptCommand::Kind::Clock) << c.line;
        // Whether clockAt holds a value tells the two kinds apart: set for a moment, empty for a
        // move.
        if (c.at) {
            ASSERT_TRUE(command.clockAt) << c.line;
            // Formatting the parsed moment must give back the very text that was read.
            EXPECT_EQ(Clock::FormatUtc(*command.clockAt), c.at);
        } else {
            EXPECT_FALSE(command.clockAt) << c.line;
            EXPECT_EQ(command.clockBy.count(), c.by) << c.line;
        }
    }
    // These lack a sign, a unit or a number, use an unknown unit, double the sign, use a fraction,
    // exceed the day limit, overflow, or give two moves. The last three are a date without a time,
    // a time without the Z, and 29 February in 2026, which is not a leap year.
    for (const char* bad : {"clock", "clock 1d", "clock +1", "clock +d", "clock +1w", "clock ++1d", "clock +-1d",
                            "clock +1.5h", "clock +3651d", "clock +99999999999999999999s", "clock +1d +1h",
                            "clock 2026-12-27", "clock 2026-12-27T09:00:00", "clock 2026-02-29T09:00:00Z"}) {
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(std::string("wait 1\n") + bad + "\n", "clock.play", error)) << bad;
        EXPECT_EQ(error, "clock.play:2: clock takes a move of at most 3650 days or a UTC time, e.g. \"clock +1d\", "
                         "\"clock -90m\" or \"clock 2026-12-27T09:00:00Z\"")
            << bad;
    }
}

// A clock line never takes the clock outside the times the game reads: a set outside them
// is refused as the script is read, and so is a move sure to leave them, counted from the
// clock's start when it is known (a seeded or --clock run) or from the script's last set
// (the commands between only move the clock on). A move that may or may not leave them is
// taken, for the run to refuse.
TEST(PlayScript, ClockLinesOutsideTheRangeAreRefusedAsTheScriptIsRead) {
    const std::string outside = ": outside the times the game reads, 1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z";
    const std::string leaves = ": the clock would leave the times the game reads, 1970-01-01T00:00:00Z to "
                               "2199-12-31T23:59:59Z";
    struct Case {
        const char* script;
        const char* start;  // the clock's start, when known
        const char* error;  // empty: read
    };
    const std::string e1 = "clock.play:2: clock 9999-12-31T23:59:50Z" + outside;
    const std::string e2 = "clock.play:2: clock 2200-01-01T00:00:00Z" + outside;
    const std::string e3 = "clock.play:2: clock 1969-12-31T23:59:59Z" + outside;
    const std::string e4 = "clock.play:3: clock +3650d" + leaves;
    const std::string e5 = "clock.play:4: clock +1s" + leaves;
    const std::string e6 = "clock.play:2: clock +3650d" + leaves;
    for (const Case& c : {
             Case{"wait 1\nclock 9999-12-31T23:59:50Z\n", nullptr, e1.c_str()},
             Case{"wait 1\nclock 2200-01-01T00:00:00Z\n", nullptr, e2.c_str()},
             Case{"wait 1\nclock 1969-12-31T23:59:59Z\n", "2027-01-01T00:00:00Z", e3.c_str()},
             Case{"clock 2199-12-31T23:59:59Z\nclock 1970-01-01T00:00:00Z\n", nullptr, ""},
             Case{"clock 2191-01-01T00:00:00Z\nwait 1\nclock +3650d\n", nullptr, e4.c_str()},
             Case{"clock 2199-12-31T23:59:50Z\nclock +9s\nclock -1d\nclock +1s\n", nullptr, ""},
             Case{"clock 2199-12-31T23:59:50Z\nclock +9s\nwait 1\nclock +1s\n", nullptr, e5.c_str()},
             Case{"wait 1\nclock +3650d\n", "2190-06-01T00:00:00Z", e6.c_str()},
             Case{"wait 1\nclock +3650d\n", "2189-01-01T00:00:00Z", ""},
             Case{"wait 1\nclock +3650d\nclock +3650d\nclock +3650d\n", nullptr, ""},  // from the real time: unknown
             Case{"clock 1971-01-01T00:00:00Z\nclock -3650d\n", nullptr, ""},  // the run refuses it
         }) {
        std::string error;
        const std::optional<std::chrono::system_clock::time_point> start =
            c.start ? Clock::ParseUtc(c.start) : std::nullopt;
        const std::optional<PlayScript> script = PlayScript::Parse(c.script, "clock.play", error, start);
        EXPECT_EQ(script.has_value(), *c.error == '\0') << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    // Thousands of moves back from a set never carry the count below the range's start, and
    // a move on from there is still read.
    std::string many = "clock 1980-01-01T00:00:00Z\n";
    for (int i = 0; i < 10000; ++i) many += "clock -3650d\n";
    many += "clock +3650d\n";
    std::string error;
    EXPECT_TRUE(PlayScript::Parse(many, "many.play", error)) << error;
}
