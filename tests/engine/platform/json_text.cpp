// Every fault the JSON library can meet in a file comes back as one message with its place.
#include "engine/platform/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Feeds texts to ParseJson and ParseOrderedJson and checks what comes back: a false result and an
// exact one-line message for a fault, a document for valid text. The faults are a table of
// RefusedText rows that one parameterized test runs through both parsers, so the two must word and
// place a fault alike. Plain tests cover valid input, EscapeControlCharacters and the nesting
// bound kMaxJsonDepth.
struct RefusedText {
    const char* name;
    std::string text;
    std::string error;  // the whole message
};

class JsonTextRefusal : public ::testing::TestWithParam<RefusedText> {};

TEST_P(JsonTextRefusal, GivesOneMessageWithLineAndColumn) {
    std::string error;
    EXPECT_FALSE(ParseJson(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
    std::string orderedError;
    EXPECT_FALSE(ParseOrderedJson(GetParam().text, &orderedError));
    EXPECT_EQ(orderedError, GetParam().error);
}

// Nested(2) gives "[[]]". Inside an object the brackets start one level down, so the 1024th
// bracket of the "nested_too_deep" row is level 1025, which is why that fault is placed at column
// 1024.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The column is the byte at which reading stopped: the last digit of "1e400" (two spaces and five
// characters give 7), or one past the end for a text cut short after 11 characters.
INSTANTIATE_TEST_SUITE_P(
    Faults, JsonTextRefusal,
    ::testing::Values(
        RefusedText{"number_too_large_for_a_double", "{\"a\": [1,\n  1e400]}",
                    "not valid JSON at line 2, column 7: number overflow parsing '1e400'"},
        RefusedText{"negative_overflow", "-1e999", "not valid JSON at line 1, column 6: number overflow parsing '-1e999'"},
        RefusedText{"syntax", "{\n\"a\": tru}",
                    "not valid JSON at line 2, column 9: syntax error while parsing value - invalid literal; last "
                    "read: '\"a\": tru}'"},
        RefusedText{"cut_short", "{\"a\": [1, 2",
                    "not valid JSON at line 1, column 12: syntax error while parsing array - unexpected end of "
                    "input; expected ']'"},
        RefusedText{"empty", "", "not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end "
                                 "of input; expected '[', '{', or a literal"},
        RefusedText{"not_utf8", "[\"\xff\"]",
                    "not valid JSON at line 1, column 3: syntax error while parsing value - invalid string: ill-formed "
                    "UTF-8 byte; last read: '\"\xff'"},
        RefusedText{"trailing_bytes", "{} x",
                    "not valid JSON at line 1, column 4: syntax error while parsing value - invalid literal; last "
                    "read: '{} x'; expected end of input"},
        RefusedText{"nested_too_deep", "{\"a\":\n" + Nested(kMaxJsonDepth + 5) + "}",
                    "not valid JSON at line 2, column 1024: arrays and objects nested more than 1024 deep"},
        RefusedText{"a_fault_before_deep_nesting_is_the_one_told", "[1e400, " + Nested(kMaxJsonDepth + 5) + "]",
                    "not valid JSON at line 1, column 6: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, ParsesWhatIsValidAndKeepsKeyOrderWhenAsked) {
    std::string error = "untouched";
    const auto document = ParseJson("{\"b\": 1e300, \"a\": [\"\\u00e9\", null]}", &error);
    ASSERT_TRUE(document);
    EXPECT_DOUBLE_EQ((*document)["b"].get<double>(), 1e300);
    EXPECT_EQ((*document)["a"][0].get<std::string>(), "\xc3\xa9");
    // Success leaves the caller's error string alone, so only the result tells whether parsing
    // worked.
    EXPECT_EQ(error, "untouched");

    const auto ordered = ParseOrderedJson("{\"b\": 1, \"a\": 2}", nullptr);
    ASSERT_TRUE(ordered);
    // "b" comes first in the text; a parser that sorted its keys would give "a" here.
    EXPECT_EQ(ordered->begin().key(), "b");
}

TEST(JsonText, ControlCharactersAreWrittenAsJsonWritesThemAndTheRestStaysAsItIs) {
    EXPECT_EQ(EscapeControlCharacters("plain \"name\" \xc3\xa9 \\n"), "plain \"name\" \xc3\xa9 \\n");
    // The length 18 is passed because the text holds a zero byte, where the constructor without a
    // length would stop.
    EXPECT_EQ(EscapeControlCharacters(std::string("a\nb\rc\td\be\ff\x1b[2J\x7f\0g", 18)),
              "a\\nb\\rc\\td\\be\\ff\\u001b[2J\\u007f\\u0000g");
}

TEST(JsonText, NestingUpToTheBoundParsesAndBracketsInsideTextsDoNotCount) {
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), nullptr));
    // The one string holds 2000 opening brackets, well over the bound, while the real depth is 1.
    EXPECT_TRUE(ParseJson("[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", nullptr));
}

}  // namespace
