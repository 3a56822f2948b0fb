// UTF-8: decoding what players type and what scene files hold, broken bytes included.
#include "engine/ui/utf8.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Byte strings are decoded, encoded, measured and shortened, and compared with results worked out
// by hand. The table drives one parameterised decoding test, whose last four rows are malformed
// input; the plain tests cover the other operations.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string codepoints;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePointsAndReplacesBrokenBytes) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().codepoints) << GetParam().what;
}

// Each byte of a malformed sequence becomes its own replacement character, so the three bytes of
// the encoded surrogate give three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"ascii", "Hi", U"Hi"}, DecodeCase{"two bytes", "caf\xC3\xA9", U"caf\u00e9"},
                      DecodeCase{"three bytes", "\xE2\x82\xAC", U"\u20ac"},
                      DecodeCase{"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      DecodeCase{"a stray byte", "a\xFF" "b", U"a\ufffd" "b"},
                      DecodeCase{"cut short", "\xE2\x82", U"\ufffd\ufffd"},
                      DecodeCase{"overlong", "\xC0\xAF", U"\ufffd\ufffd"},
                      DecodeCase{"a surrogate", "\xED\xA0\x80", U"\ufffd\ufffd\ufffd"}));

TEST(Utf8, EncodesBackAndCountsAndDropsWholeCharacters) {
    const std::string text = "\xC3\xA9t\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
    EXPECT_EQ(Utf8::Length(text), 4u);
    // The text has characters of 2, 1, 3 and 4 bytes; dropping the last removes all four bytes of
    // the emoji.
    EXPECT_EQ(Utf8::DropLast(text), "\xC3\xA9t\xE2\x82\xAC");
    EXPECT_EQ(Utf8::DropLast(""), "");
    // One past the highest code point, 0x10FFFF, so the replacement character is encoded in its
    // place.
    EXPECT_EQ(Utf8::Encode(U"\x110000"), "\xEF\xBF\xBD");
}

TEST(Utf8, CountsUtf16UnitsWithTwoPerCharacterPastTheBasicPlane) {
    EXPECT_EQ(Utf8::Utf16Length(""), 0u);
    EXPECT_EQ(Utf8::Utf16Length("hello"), 5u);
    EXPECT_EQ(Utf8::Utf16Length("\xC3\xA9t\xE2\x82\xAC"), 3u) << "accents and the euro sign: one each";
    // Two units for the emoji and one for the exclamation mark.
    EXPECT_EQ(Utf8::Utf16Length("\xF0\x9F\x98\x80!"), 3u) << "an emoji takes a pair";
    EXPECT_EQ(Utf8::Utf16Length("\xE2\x82"), 2u) << "two broken bytes, two replacement characters";
}

}  // namespace
