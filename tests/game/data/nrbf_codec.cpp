/*
 * Holds EncodeGameData and DecodeGameData to a byte layout written out by hand, then to each
 * other. The two layout tests fix the encoder's bytes and, with them, the offset constants. The
 * decoding tests encode a record, edit the stream at those offsets and pass it through
 * DecodeExact, checking either the record that comes back or the error with its byte offset. The
 * offsets fit only a stream as the encoder wrote it, so an edit that changes the length must come
 * after the fixed-offset edits to later fields. The last test feeds seeded random streams to the
 * reader and needs no exact errors.
 */
#include "game/data/nrbf_codec.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace Halvane::Scripts::Managers {

// Readable failures: gtest would otherwise print the record as raw bytes.
void PrintTo(const GameData& record, std::ostream* out) {
    *out << "{Version " << record.Version << ", Level " << record.Level << ", Coins " << record.Coins
         << ", HighScore " << record.HighScore << ", DayCount " << record.DayCount << ", LastLogin ";
    // An absent LastLogin prints as none and an empty one as a pair of quotes, so a failure shows
    // which of the two it was.
    if (record.LastLogin) {
        *out << '"' << *record.LastLogin << '"';
    } else {
        *out << "none";
    }
    *out << '}';
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes from a heap block of exactly the stream's size, so that AddressSanitizer
// catches a read even one byte past the end (a vector's spare capacity would hide it).
DecodeResult DecodeExact(const Bytes& stream) {
    // An empty stream is fine here: a zero-length array is still a valid block, and the span over
    // it has size 0. The block is freed on return, so a result must not point into it.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[stream.size()]);
    std::copy(stream.begin(), stream.end(), block.get());
    return DecodeGameData(std::span<const std::uint8_t>(block.get(), stream.size()));
}

// Adds the bared bytes of the text only. The length prefix is a separate byte that the caller must
// push first.
void AppendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The byte offset an error names ("... at byte 17"), or -1 when it names none.
long ErrorOffset(const std::string& error) {
    // The last match counts, because an error can quote a name taken from the stream before it
    // gives the offset.
    const std::string marker = " at byte ";
    const auto at = error.rfind(marker);
    if (at == std::string::npos) return -1;
    // Reads the digits after the marker and throws when there are none, which fails the calling
    // test.
    return std::stol(error.substr(at + marker.size()));
}

// Leaves Version and HighScore at their defaults. The 19-byte LastLogin makes the encoded stream
// 237 bytes long, and the corruption cases depend on that length for their offsets.
GameData LoggedIn() {
    GameData record;
    record.Level = 14;
    record.Coins = 250;
    record.DayCount = 3;
    record.LastLogin = "23.12.2026 10:00:00";
    return record;
}

// Where the fields of an encoded record sit, worked out by hand from the
// layout: header 17 bytes, library name 61 bytes, class name 33 bytes.
constexpr std::size_t kLibraryAt = 17;
// 17 + 1 record type + 4 id + 1 length + 61 name = 84.
constexpr std::size_t kClassAt = 84;
constexpr std::size_t kClassIdAt = 85;
// Points at the length byte; the text starts one further on, at 90.
constexpr std::size_t kClassNameAt = 89;
// 89 + 1 length + 33 name = 123.
constexpr std::size_t kMemberCountAt = 123;
// The length byte of the second member name: 123 + 4 count bytes + 1 length + 7 for "Version" =
// 135.
constexpr std::size_t kLevelNameAt = 135;
// One byte for each of the six members, in the order of their names.
constexpr std::size_t kBinaryTypesAt = 176;
// Only the five Int32 members have a byte here; LastLogin, a string, has none.
constexpr std::size_t kPrimitiveTypesAt = 182;
constexpr std::size_t kClassLibraryIdAt = 187;
constexpr std::size_t kValuesAt = 191;
// 191 + five values of 4 bytes = 211. From here on the stream's length depends on LastLogin.
constexpr std::size_t kLastLoginAt = 211;

// A 300-byte text: CJK (3 bytes each) and Latin-1 letters (2 bytes each).
std::string LongUtf8Text() {
    std::string text;
    // 33 rounds of 9 bytes make 297, and the 3 bytes added below bring the text to 300, past the
    // 127 that fit a one-byte length.
    for (int i = 0; i < 33; ++i) text += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
    text += "a\xC3\xA9";                                                            // aé
    return text;
}

// The bytes are spelled out instead of taken from the encoder, since a layout mistake shared by
// writer and reader would pass a round trip unseen.
TEST(NrbfCodecTest, DefaultRecordEncodesToTheExactLayout) {
    Bytes expected = {
        0x00,                    // serialisation header
        0x01, 0x00, 0x00, 0x00,  // root id 1
        0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
        0x01, 0x00, 0x00, 0x00,  // major version 1
        0x00, 0x00, 0x00, 0x00,  // minor version 0
        0x0C,                    // binary library
        0x02, 0x00, 0x00, 0x00,  // library id 2
        61,                      // name length
    };
    AppendText(expected, "Bobbin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    expected.insert(expected.end(), {
        0x05,                    // class with members and types
        0x01, 0x00, 0x00, 0x00,  // object id 1
        33,                      // class name length
    });
    AppendText(expected, "Halvane.Scripts.Managers.GameData");
    expected.insert(expected.end(), {0x06, 0x00, 0x00, 0x00});  // six members
    // Each member name follows its own length byte, here 7 for "Version".
    expected.push_back(7);
    AppendText(expected, "Version");
    expected.push_back(5);
    AppendText(expected, "Level");
    expected.push_back(5);
    AppendText(expected, "Coins");
    expected.push_back(9);
    AppendText(expected, "HighScore");
    expected.push_back(8);
    AppendText(expected, "DayCount");
    expected.push_back(9);
    AppendText(expected, "LastLogin");
    expected.insert(expected.end(), {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // binary types: five primitives, one string
        0x08, 0x08, 0x08, 0x08, 0x08,        // the primitives are Int32
        0x02, 0x00, 0x00, 0x00,              // in library 2
        0x02, 0x00, 0x00, 0x00,              // Version 2
        0x01, 0x00, 0x00, 0x00,              // Level 1
        0x00, 0x00, 0x00, 0x00,              // Coins 0
        0x00, 0x00, 0x00, 0x00,              // HighScore 0
        0x00, 0x00, 0x00, 0x00,              // DayCount 0
        0x0A,                                // LastLogin: null object
        0x0B,                                // message end
    });

    EXPECT_EQ(EncodeGameData(GameData{}), expected);
    // Ties the hand-computed offsets to the hand-written bytes: a null LastLogin and the message
    // end take one byte each, so 211 + 2 = 213.
    EXPECT_EQ(expected.size(), kLastLoginAt + 2);
}

// Compares only the part from the first value on, as the part before it does not depend on the
// values.
TEST(NrbfCodecTest, ValuesAndLastLoginEncodeLittleEndianWithAStringRecord) {
    GameData record;
    record.Version = 2;
    // Four different bytes, so any wrong byte order shows.
    record.Level = 0x01020304;
    record.Coins = -2;
    record.HighScore = INT_MIN;
    record.DayCount = 300;
    record.LastLogin = "23.12.2026 10:00:00";
    Bytes expected = {
        0x02, 0x00, 0x00, 0x00,  // Version
        0x04, 0x03, 0x02, 0x01,  // Level
        0xFE, 0xFF, 0xFF, 0xFF,  // Coins -2
        0x00, 0x00, 0x00, 0x80,  // HighScore INT_MIN
        0x2C, 0x01, 0x00, 0x00,  // DayCount 300
        0x06,                    // string record
        0x03, 0x00, 0x00, 0x00,  // object id 3
        19,                      // text length
    };
    AppendText(expected, "23.12.2026 10:00:00");
    expected.push_back(0x0B);

    const Bytes stream = EncodeGameData(record);
    // Checked first because the next line steps kValuesAt bytes into the stream. The sum is 191 +
    // 20 for the ints + 26 for LastLogin and the message end = 237.
    ASSERT_EQ(stream.size(), kValuesAt + expected.size());
    EXPECT_EQ(Bytes(stream.begin() + kValuesAt, stream.end()), expected);
}

TEST(NrbfCodecTest, TextOfMoreThan127BytesTakesATwoByteLength) {
    GameData record;
    record.LastLogin = LongUtf8Text();
    ASSERT_EQ(record.LastLogin->size(), 300u);
    const Bytes stream = EncodeGameData(record);
    // After the offset come the record type, the object id, the two-byte length, the text and the
    // message end, 519 bytes in all. The assertion also guards the indexing below.
    ASSERT_EQ(stream.size(), kLastLoginAt + 1 + 4 + 2 + 300 + 1);
    EXPECT_EQ(stream[kLastLoginAt + 5], 0xAC);  // 300 = 0b10'0101100: low seven bits with the high bit set
    // The rest of the length, 300 >> 7 = 2. Its clear high bit ends the prefix, and 2 * 128 + 44
    // gives 300 again.
    EXPECT_EQ(stream[kLastLoginAt + 6], 0x02);
}

struct RoundTripCase {
    const char* name;
    GameData record;
};

TEST(NrbfCodecTest, RecordsSurviveARoundTrip) {
    // Starts from a default record, so a case lists only the fields it changes.
    auto with = [](std::function<void(GameData&)> change) {
        GameData record;
        change(record);
        return record;
    };
    // The text cases cover an empty string, which is a value and not the same as none, and a NUL
    // inside the text. That one is built with an explicit length of 3, as a plain literal would
    // stop at the NUL.
    const RoundTripCase cases[] = {
        {"defaults", GameData{}},
        {"extreme ints", with([](GameData& r) {
             r.Version = INT_MIN;
             r.Level = INT_MAX;
             r.Coins = INT_MIN;
             r.HighScore = -1;
             // Its bytes 01 FF 80 7F include two with the high bit set, which would spoil the
             // neighbouring bytes if the reader sign-extended them while joining the int.
             r.DayCount = 0x7F80FF01;
         })},
        {"negative balance, level 0", with([](GameData& r) {
             r.Level = 0;
             r.Coins = -250;
         })},
        {"empty LastLogin", with([](GameData& r) { r.LastLogin = ""; })},
        {"ASCII LastLogin", with([](GameData& r) { r.LastLogin = "23.12.2026 10:00:00"; })},
        {"300-byte UTF-8 LastLogin", with([](GameData& r) { r.LastLogin = LongUtf8Text(); })},
        {"LastLogin with a NUL", with([](GameData& r) { r.LastLogin = std::string("a\0b", 3); })},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult result = DecodeExact(EncodeGameData(c.record));
        EXPECT_EQ(result.error, "");
        // Must hold before the record is dereferenced; a failure here ends the whole test,
        // including the remaining cases.
        ASSERT_TRUE(result.data.has_value());
        EXPECT_EQ(*result.data, c.record);
    }
}

// The reader refuses text that is not UTF-8, so writing such bytes unchanged would produce a
// record that cannot be loaded again.
TEST(NrbfCodecTest, InvalidUtf8IsWrittenAsReplacementCharactersAndStillLoads) {
    GameData record;
    // The literal is split because b and c are hex digits: "\xFFb" would be read as one escape.
    record.LastLogin = "a\xFF" "b\xC0\xAF" "c\xED\xA0\x80";  // stray byte, overlong slash, surrogate
    const DecodeResult result = DecodeExact(EncodeGameData(record));
    ASSERT_TRUE(result.data.has_value()) << result.error;
    const std::string fffd = "\xEF\xBF\xBD";
    // One replacement for each bad byte: FF gives one, C0 AF two and ED A0 80 three, while a, b
    // and c stay.
    EXPECT_EQ(result.data->LastLogin, "a" + fffd + "b" + fffd + fffd + "c" + fffd + fffd + fffd);
}

TEST(NrbfCodecTest, ReaderTakesAnyVersionAndAnyIdsThatLinkUp) {
    // What another writer may choose differently: library name and ids, and Version.
    GameData record = LoggedIn();
    record.Version = 7;
    Bytes stream = EncodeGameData(record);
    // Ids are little-endian and small, so changing the lowest byte changes the whole id. The root
    // id and the class object id have to agree, as do the two library ids below.
    stream[1] = 4;                      // root id 4
    stream[kClassIdAt] = 4;             // class object id 4
    stream[kLibraryAt + 1] = 9;         // library id 9
    stream[kClassLibraryIdAt] = 9;      // class in library 9
    // 2 was the library's id in the encoded stream; it is free for the string only because the
    // library has moved to 9.
    stream[kLastLoginAt + 1] = 2;       // string object id 2
    Bytes otherName = {9};
    AppendText(otherName, "Game, Ver");
    // Replaces the length byte and the 61-byte name, 62 bytes, with 10. Everything behind moves
    // forward by 52, so this comes after the edits at fixed offsets.
    stream.erase(stream.begin() + kLibraryAt + 5, stream.begin() + kClassAt);
    stream.insert(stream.begin() + kLibraryAt + 5, otherName.begin(), otherName.end());

    const DecodeResult result = DecodeExact(stream);
    ASSERT_TRUE(result.data.has_value()) << result.error;
    EXPECT_EQ(*result.data, record);
}

TEST(NrbfCodecTest, EveryTruncationIsRefused) {
    // One record ends in a null LastLogin and the other in a string, so the cuts fall inside both
    // forms.
    for (const GameData& record : {GameData{}, LoggedIn()}) {
        const Bytes stream = EncodeGameData(record);
        for (std::size_t length = 0; length < stream.size(); ++length) {
            SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
            const DecodeResult result = DecodeExact(Bytes(stream.begin(), stream.begin() + length));
            EXPECT_FALSE(result.data.has_value());
            const long at = ErrorOffset(result.error);
            EXPECT_GE(at, 0) << result.error;
            // An offset equal to the length is allowed: it is the position just past the last
            // byte, where the next read would start.
            EXPECT_LE(at, static_cast<long>(length)) << result.error;
        }
    }
}

struct Corruption {
    const char* name;
    std::function<void(Bytes&)> change;
    std::string error;  // the whole error text
};

// Overwrites in place and keeps the size. Nothing checks the range, so at plus the number of bytes
// must stay within the stream.
void Set(Bytes& stream, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), stream.begin() + at);
}

// Puts `bytes` in place of the one byte at `at`.
void Splice(Bytes& stream, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    stream.erase(stream.begin() + at);
    stream.insert(stream.begin() + at, bytes.begin(), bytes.end());
}

TEST(NrbfCodecTest, CorruptStreamsAreRefusedWithWhatAndWhere) {
    // 211 + 1 record type + 4 object id = 216; the text itself starts at 217.
    constexpr std::size_t kTextLengthAt = kLastLoginAt + 5;
    // An error is placed where the reader notices the conflict, not always where the byte was
    // changed: a root id of 5 at byte 1 is reported at 85, where the class id 1 fails to match it.
    // With length 127, 20 bytes are left after the prefix, 19 of text and the message end. The
    // prefix FF FF FF FF 0F stands for 4294967295, beyond Int32. The bad UTF-8 byte at 219 is the
    // third byte of the text.
    const Corruption cases[] = {
        {"header record type", [](Bytes& s) { s[0] = 0x01; },
         "expected the serialisation header record (0x00), found 0x01 at byte 0"},
        {"header id", [](Bytes& s) { Set(s, 5, {0, 0, 0, 0}); }, "header id 0 is not -1 at byte 5"},
        {"format version", [](Bytes& s) { s[9] = 2; }, "format version 2.0 is not 1.0 at byte 9"},
        {"library record type", [](Bytes& s) { s[kLibraryAt] = 0x05; },
         "expected the binary library record (0x0C), found 0x05 at byte 17"},
        {"library id", [](Bytes& s) { Set(s, kLibraryAt + 1, {0, 0, 0, 0}); },
         "library id 0 is not positive at byte 18"},
        {"class record type", [](Bytes& s) { s[kClassAt] = 0x03; },
         "expected the class with members and types record (0x05), found 0x03 at byte 84"},
        {"root id", [](Bytes& s) { s[1] = 5; }, "class object id 1 is not the root id 5 at byte 85"},
        {"class name", [](Bytes& s) { s[kClassNameAt + 1 + 25] = 'X'; },
         "class \"Halvane.Scripts.Managers.XameData\" is not Halvane.Scripts.Managers.GameData at byte 89"},
        {"member count", [](Bytes& s) { s[kMemberCountAt] = 7; }, "member count 7 is not 6 at byte 123"},
        {"member name", [](Bytes& s) { Set(s, kLevelNameAt + 4, {'l', 'e'}); },
         "member 2 is \"Levle\", not \"Level\" at byte 135"},
        {"LastLogin binary type", [](Bytes& s) { s[kBinaryTypesAt + 5] = 2; },
         "member LastLogin has binary type 2, not 1 at byte 181"},
        {"Level binary type", [](Bytes& s) { s[kBinaryTypesAt + 1] = 1; },
         "member Level has binary type 1, not 0 at byte 177"},
        {"Coins primitive type", [](Bytes& s) { s[kPrimitiveTypesAt + 2] = 9; },
         "member Coins has primitive type 9, not 8 (Int32) at byte 184"},
        {"class library id", [](Bytes& s) { s[kClassLibraryIdAt] = 3; },
         "class library id 3 is not the library id 2 at byte 187"},
        {"LastLogin record type", [](Bytes& s) { s[kLastLoginAt] = 0x09; },
         "LastLogin record type 0x09 is neither a string (0x06) nor null (0x0A) at byte 211"},
        {"LastLogin id", [](Bytes& s) { s[kLastLoginAt + 1] = 1; },
         "LastLogin object id 1 is not a free id at byte 212"},
        {"text length past the end", [](Bytes& s) { s[kTextLengthAt] = 0x7F; },
         "length 127 of the LastLogin text runs past the end (20 bytes left) at byte 216"},
        {"length prefix of six bytes", [](Bytes& s) { Splice(s, kTextLengthAt, {0x93, 0x80, 0x80, 0x80, 0x80, 0x00}); },
         "length of the LastLogin text is longer than 5 bytes at byte 216"},
        {"length past Int32", [](Bytes& s) { Splice(s, kTextLengthAt, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}); },
         "length of the LastLogin text is past 2147483647 at byte 216"},
        {"LastLogin not UTF-8", [](Bytes& s) { s[kTextLengthAt + 3] = 0xC0; },
         "LastLogin is not valid UTF-8 at byte 219"},
        {"message end", [](Bytes& s) { s.back() = 0x0A; },
         "expected the message end record (0x0B), found 0x0A at byte 236"},
    };
    const Bytes valid = EncodeGameData(LoggedIn());
    // If the encoded size ever changes, this stops the test before the cases write at offsets that
    // no longer fit.
    ASSERT_EQ(valid.size(), 237u);
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that only one corruption is present at a time.
        Bytes stream = valid;
        c.change(stream);
        const DecodeResult result = DecodeExact(stream);
        EXPECT_FALSE(result.data.has_value());
        // Compares the full text, so rewording an error in the codec means changing its case here
        // too.
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(NrbfCodecTest, BytesAfterTheMessageEndAreLeftUnread) {
    // The .NET reader stops at the message end; a record followed by anything is still read.
    const Bytes valid = EncodeGameData(LoggedIn());
    // The tails include a second message end and a whole second record; neither may be taken as
    // part of the first, and each is counted in full.
    for (const Bytes& tail : {Bytes{0x00}, Bytes{0x0B, 0x00}, Bytes(4096, 0xFF), valid}) {
        Bytes stream = valid;
        stream.insert(stream.end(), tail.begin(), tail.end());
        const DecodeResult result = DecodeExact(stream);
        ASSERT_TRUE(result.data.has_value()) << result.error;
        EXPECT_EQ(*result.data, LoggedIn());
        EXPECT_EQ(result.ignoredBytes, tail.size());
    }
    EXPECT_EQ(DecodeExact(valid).ignoredBytes, 0u);
}

TEST(NrbfCodecTest, NonMinimalLengthPrefixIsRead) {
    // The .NET reader takes a length padded with empty high groups; so do we.
    Bytes stream = EncodeGameData(LoggedIn());
    // 0x93 carries the low seven bits, 0x13 = 19, and says more follows. The three 0x80 bytes add
    // nothing and 0x00 ends the prefix at five bytes, the longest accepted; the corruption cases
    // refuse six.
    Splice(stream, kLastLoginAt + 5, {0x93, 0x80, 0x80, 0x80, 0x00});
    const DecodeResult result = DecodeExact(stream);
    ASSERT_TRUE(result.data.has_value()) << result.error;
    EXPECT_EQ(*result.data, LoggedIn());
}

// A folder given by the build wins. Otherwise the path is derived from this source file's own path
// as the compiler saw it.
std::filesystem::path SamplesFolder() {
#ifdef BOBBIN_SHARED_DIR
    return std::filesystem::path(BOBBIN_SHARED_DIR) / "nrbf-samples";
#else
    // tests/game/data/ -> the source tree -> its sibling "shared".
    return std::filesystem::path(__FILE__).parent_path() / "../../../../shared/nrbf-samples";
#endif
}

TEST(NrbfCodecTest, RealStreamsOfOtherTypesAreRefusedCleanly) {
    const std::filesystem::path folder = SamplesFolder();
    std::error_code failure;
    // With the error code a missing folder yields false instead of an exception, and the test is
    // skipped, not failed.
    if (!std::filesystem::is_directory(folder, failure)) GTEST_SKIP() << "no samples at " << folder;

    // Stays false when the folder has no .bin file, so that a run which checked nothing is
    // reported as skipped.
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".bin") continue;
        any = true;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // An unreadable file would also arrive here as an empty stream, and its refusal would say
        // nothing about the sample.
        ASSERT_FALSE(stream.empty());

        const DecodeResult result = DecodeExact(stream);
        EXPECT_FALSE(result.data.has_value());
        EXPECT_GE(ErrorOffset(result.error), 0) << result.error;
        // These are whole, well-formed streams: they must be refused for what
        // they hold, never as cut short.
        EXPECT_EQ(result.error.find("stream ends"), std::string::npos) << result.error;
    }
    if (!any) GTEST_SKIP() << "no .bin samples in " << folder;
}

TEST(NrbfCodecTest, RandomAndMutatedBytesNeverCrashTheReader) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(20261223u);
    // A number from 0 to n - 1. n must not be 0, or n - 1 would wrap to the largest size.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto anyByte = [&] { return static_cast<std::uint8_t>(below(256)); };

    GameData longText;
    longText.LastLogin = LongUtf8Text();
    // A null LastLogin, a short one and one with a two-byte length, so mutations reach each form
    // of the last field.
    const Bytes bases[] = {EncodeGameData(GameData{}), EncodeGameData(LoggedIn()), EncodeGameData(longText)};

    // An assertion in this lambda leaves only the lambda; the loops below go on with the next
    // stream.
    auto check = [](const Bytes& stream) {
        const DecodeResult result = DecodeExact(stream);
        // Exactly one of the two must be there: a record without an error, or an error without a
        // record.
        ASSERT_NE(result.data.has_value(), !result.error.empty()) << result.error;
        if (result.data) {
            // Whatever the reader took, writing it again must read back the same.
            const DecodeResult again = DecodeExact(EncodeGameData(*result.data));
            ASSERT_TRUE(again.data.has_value()) << again.error;
            // Records are compared, not bytes, since the reader accepts ids and padded lengths
            // that the encoder would write differently.
            EXPECT_EQ(*again.data, *result.data);
        }
    };

    for (int i = 0; i < 1000; ++i) {
        // Pure noise, and noise behind a valid beginning so the walk gets deep.
        Bytes stream;
        // Odd rounds start with a proper prefix of a valid stream, from empty to one byte short of
        // whole; even rounds are noise alone.
        if (i % 2 == 1) {
            const Bytes& base = bases[below(std::size(bases))];
            stream.assign(base.begin(), base.begin() + below(base.size()));
        }
        // From 0 to 63 bytes, so a bare prefix is tried as well.
        const std::size_t noise = below(64);
        for (std::size_t k = 0; k < noise; ++k) stream.push_back(anyByte());
        check(stream);
    }

    for (int i = 0; i < 3000; ++i) {
        Bytes stream = bases[below(std::size(bases))];
        const std::size_t edits = 1 + below(4);
        // An earlier edit may have emptied the stream, for instance by cutting it at 0, and then
        // there is no position left to choose.
        for (std::size_t e = 0; e < edits && !stream.empty(); ++e) {
            const std::size_t at = below(stream.size());
            switch (below(5)) {
                case 0: stream[at] = anyByte(); break;
                // Flips a single bit, so the byte always changes, whereas the random byte above
                // may equal the old one.
                case 1: stream[at] ^= static_cast<std::uint8_t>(1u << below(8)); break;
                case 2: stream.insert(stream.begin() + at, anyByte()); break;
                case 3: stream.erase(stream.begin() + at); break;
                // Cuts the stream at the chosen position, dropping at least one byte because at is
                // below the size.
                default: stream.resize(at); break;
            }
        }
        check(stream);
    }
}

}  // namespace
}  // namespace Halvane::Scripts::Managers
