// The outbox read back: the time of its last well-formed message, whatever else the file
// holds (lines damaged or edited by hand, bytes that are no text), never a crash or a throw.
#include "game/meta/contact_outbox.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/clock.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Many rows below put a good line of this time first and expect it back, which shows that a
// refused last line makes the reader fall back to the one before it.
const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1798761600));  // 2027-01-01 00:00 UTC
const Clock::time_point kLast{engine::Clock::kLatest};

// Built by the game's own writer, so the good lines follow its format. A line ends with its break:
// the rows below join messages directly and strip one last character to drop it.
std::string Message(Clock::time_point sent) {
    return ContactOutbox::Line({sent, "ada@example.com", "Hi", "Hello there"});
}

// The "sent" of a line as the game writes it, the rest as given.
std::string Sent(const std::string& time) { return "{\"sent\":\"" + time + "\",\"message\":\"x\"}"; }

// The text is a std::string and not a char pointer, so that a row can carry a NUL.
struct Case {
    const char* what;
    std::string text;
    std::optional<Clock::time_point> sent;
};

TEST(ContactOutboxLastSent, IsTheSentTimeOfTheLastWellFormedLine) {
    const std::string first = Message(kStart), second = Message(kStart + 90s + 250ms);
    const std::string truncated = second.substr(0, second.size() / 2);
    // Nothing is expected only where no line is good. The range ends on a whole second:
    // 23:59:59.000 on its last day gives kLast, while .001 is refused and gives kStart. The NUL
    // row passes its length, 9 + 24 + 4 = 37, since a plain literal would end at the NUL, after 34
    // characters.
    const Case cases[] = {
        {"no outbox text", "", std::nullopt},
        {"one message", first, kStart},
        {"two messages", first + second, kStart + 90s + 250ms},
        {"the last without its line break", first + second.substr(0, second.size() - 1), kStart + 90s + 250ms},
        {"blank lines after it", first + "\n\n  \n", kStart},
        {"written on Windows", first.substr(0, first.size() - 1) + "\r\n", kStart},
        {"the last line cut short", first + truncated, kStart},
        {"the last line cut short with its break", first + truncated + "\n", kStart},
        {"the last line no JSON", first + "}{\n", kStart},
        {"the last line an array", first + "[\"sent\",\"2027-01-01T00:10:00.000Z\"]\n", kStart},
        {"no sent", first + "{\"message\":\"x\"}\n", kStart},
        {"a sent number", first + "{\"sent\":1798761600000}\n", kStart},
        {"a sent in whole seconds", first + Sent("2027-01-01T00:10:00Z") + "\n", kStart},
        {"a sent of no real date", first + Sent("2027-02-29T00:10:00.000Z") + "\n", kStart},
        {"a sent in 1816", first + Sent("1816-03-30T00:00:00.000Z") + "\n", kStart},
        {"a sent in 9999", first + Sent("9999-12-31T23:59:59.999Z") + "\n", kStart},
        {"a sent past the last second", first + Sent("2199-12-31T23:59:59.001Z") + "\n", kStart},
        {"a sent at the last second", first + Sent("2199-12-31T23:59:59.000Z") + "\n", kLast},
        {"a sent at the first moment", Sent("1970-01-01T00:00:00.000Z"), Clock::time_point{}},
        {"a sent of letters", first + Sent("2027-01-0aT00:10:00.000Z") + "\n", kStart},
        {"broken UTF-8 on the last line", first + Sent("2027-01-01T00:10:00.000Z").insert(1, "\"m\":\"\xC3\x28\",") + "\n",
         kStart},
        {"a NUL on the last line", first + std::string("{\"sent\":\"2027-01-01T00:10:00.000Z\"\0}\n", 37), kStart},
        {"every line damaged", "{\n}\nnot json\n", std::nullopt},
        {"lines in another order: the last line counts", second + first, kStart},
    };
    for (const Case& c : cases) EXPECT_EQ(ContactOutbox::LastSent(c.text), c.sent) << c.what;
}

// A line carries three decimals of a second, so the expected time is floored to milliseconds. The
// list holds the epoch, kLast, and a 999 ms part that a reader dropping or rounding the fraction
// would get wrong.
TEST(ContactOutboxLastSent, ReadsBackTheTimeOfEveryLineItWrites) {
    for (Clock::time_point sent : {kStart, kStart + 999ms, Clock::time_point{}, kLast,
                                   kStart + 1234567890123ms})
        EXPECT_EQ(ContactOutbox::LastSent(Message(sent)), std::chrono::floor<std::chrono::milliseconds>(sent));
}

// Whatever the bytes: a good outbox cut, flipped and spliced at random, and texts built to
// be hard on a JSON reader (deep nesting, a very long line). Each answer is nothing or a
// time of the range; nothing throws.
TEST(ContactOutboxLastSent, TakesAnyBytes) {
    const std::string good = Message(kStart) + Message(kStart + 10min) + Message(kStart + 20min);
    // The seed is fixed and the numbers are reduced by plain remainder, not through a
    // distribution, so the edits are the same on each run and a failing round can be repeated.
    std::mt19937 random(20270101);
    for (int round = 0; round < 4000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 8);
        // An edit can leave the text empty; stopping there keeps the remainder below from dividing
        // by zero. Drawing the position afresh from the current size keeps it inside the text, and
        // erase clamps a count that runs past the end.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0: text[at] = static_cast<char>(random()); break;
                case 1: text.erase(at, random() % 16); break;
                // The remainder matches the eleven characters of the literal, its NUL included,
                // and leaves out the terminator.
                case 2: text.insert(at, 1, "\n\"{}[]:,\\\0\xff"[random() % 11]); break;
                default: text.resize(at); break;
            }
        }
        std::optional<Clock::time_point> sent;
        // ASSERT ends the test at the first throw and prints the text behind it. Whether a time
        // comes back depends on which lines the edits spared, so only its range is checked.
        ASSERT_NO_THROW(sent = ContactOutbox::LastSent(text)) << text;
        if (sent) {
            EXPECT_TRUE(engine::Clock::InRange(*sent)) << text;
        }
    }
    // Neither line has a sent. A reader that recurses once per bracket could run out of stack on
    // 100,000 levels.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(ContactOutbox::LastSent(deep + "\n" + std::string(100000, '{')), std::nullopt);
    // Length alone is no damage: a well-formed line of over a million characters must still give
    // its time.
    const std::string longLine = "{\"sent\":\"2027-01-01T00:00:00.000Z\",\"m\":\"" + std::string(1 << 20, 'x') + "\"}";
    EXPECT_EQ(ContactOutbox::LastSent(longLine), kStart);
    std::string bytes(4096, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    EXPECT_NO_THROW(ContactOutbox::LastSent(bytes));
}

}  // namespace
