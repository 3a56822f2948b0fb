#include "game/data/nrbf_codec.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace Halvane::Scripts::Managers {
namespace {

// Record kinds of the stream, as the format numbers them. Only the ones the
// player record uses are named; any other byte in a record slot is refused.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0x00,
    kClassWithMembersAndTypes = 0x05,
    kBinaryObjectString = 0x06,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kBinaryLibrary = 0x0C,
};

enum BinaryType : std::uint8_t { kBinaryPrimitive = 0, kBinaryString = 1 };
constexpr std::uint8_t kPrimitiveInt32 = 8;

// The ids the common .NET writer gives a one-object graph: one counter from 1,
// the root object first, then its library, then its strings. A reader accepts
// other ids as long as they link up.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kLastLoginId = 3;
constexpr std::int32_t kNoHeaders = -1;

// The game code's library, in the form of a full .NET assembly name so that
// a .NET tool can read our save files. Fixed forever: it is part of the file.
constexpr std::string_view kLibraryName = "Bobbin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kClassName = "Halvane.Scripts.Managers.GameData";

// Members in file order: the five integers, then LastLogin. Encoder and
// decoder both walk these tables, so the order lives in one place.
constexpr std::array<std::string_view, 6> kMemberNames = {
    "Version", "Level", "Coins", "HighScore", "DayCount", "LastLogin",
};
constexpr std::array<std::int32_t GameData::*, 5> kIntMembers = {
    &GameData::Version, &GameData::Level, &GameData::Coins, &GameData::HighScore, &GameData::DayCount,
};
constexpr std::size_t kLastLoginIndex = 5;

// Longest 7-bit length prefix: five bytes carry 35 bits, of which a text
// length may use 31.
constexpr int kMaxPrefixBytes = 5;
constexpr std::uint32_t kMaxTextLength = 0x7FFFFFFF;

// Length of the well-formed UTF-8 sequence at text[0], or 0 when none starts
// there (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8SequenceLength(const std::uint8_t* text, std::size_t remaining) {
    const std::uint8_t lead = text[0];
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3, low = 0xA0;
    } else if (lead == 0xED) {
        length = 3, high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4, low = 0x90;
    } else if (lead == 0xF4) {
        length = 4, high = 0x8F;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else {
        return 0;
    }
    if (remaining < length) return 0;
    if (text[1] < low || text[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (text[i] < 0x80 || text[i] > 0xBF) return 0;
    }
    return length;
}

// The text with U+FFFD in place of every byte that starts no valid sequence.
std::string ToValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(bytes + at, text.size() - at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

// A found text for an error line: printable ASCII as is, other bytes as \xNN,
// clipped so that a garbage length cannot flood the log.
std::string Quote(std::span<const std::uint8_t> text) {
    constexpr std::size_t kShown = 40;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const std::uint8_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (text.size() > kShown) out += "...";
    out += '"';
    return out;
}

std::string Hex(std::uint8_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[value >> 4] + kHex[value & 0xF];
}

bool SameText(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() == text.size() &&
           std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(text.data()));
}

class StreamWriter {
public:
    void Byte(std::uint8_t value) { _bytes.push_back(value); }

    void Int32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
    }

    // Byte count as 7-bit groups, low group first, high bit set on all but the last.
    void Text(std::string_view text) {
        std::size_t length = text.size();
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

// Walks the stream once, front to back. Every read checks the bytes left
// first; the first fault stops the walk and is the one reported.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    DecodeResult Decode() {
        GameData record;
        if (!ReadHeader() || !ReadLibrary() || !ReadClass() || !ReadValues(record) ||
            !ReadLastLogin(record) || !ReadEnd()) {
            return {std::nullopt, std::move(_error)};
        }
        return {std::move(record), std::string(), _bytes.size() - _at};
    }

private:
    bool ReadHeader() {
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!ExpectRecord(kSerializedStreamHeader, "serialisation header")) return false;
        if (!ReadInt32("the header's root id", _rootId)) return false;
        const std::size_t headerIdAt = _at;
        if (!ReadInt32("the header's header id", headerId)) return false;
        if (headerId != kNoHeaders) {
            // Another header id means message headers follow: a remoting call, not a save file.
            return Fail(headerIdAt, "header id " + std::to_string(headerId) + " is not -1");
        }
        const std::size_t versionAt = _at;
        if (!ReadInt32("the header's major version", major)) return false;
        if (!ReadInt32("the header's minor version", minor)) return false;
        if (major != 1 || minor != 0) {
            return Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                                       " is not 1.0");
        }
        return true;
    }

    bool ReadLibrary() {
        std::span<const std::uint8_t> name;
        if (!ExpectRecord(kBinaryLibrary, "binary library")) return false;
        const std::size_t idAt = _at;
        if (!ReadInt32("the library id", _libraryId)) return false;
        if (_libraryId <= 0) return Fail(idAt, "library id " + std::to_string(_libraryId) + " is not positive");
        // Any library name will do: the class name says what the record is.
        return ReadText("the library name", name);
    }

    bool ReadClass() {
        std::int32_t objectId = 0;
        std::int32_t memberCount = 0;
        std::int32_t classLibraryId = 0;
        std::span<const std::uint8_t> text;
        if (!ExpectRecord(kClassWithMembersAndTypes, "class with members and types")) return false;

        const std::size_t idAt = _at;
        if (!ReadInt32("the class object id", objectId)) return false;
        if (objectId == 0 || objectId != _rootId) {
            return Fail(idAt, "class object id " + std::to_string(objectId) + " is not the root id " +
                                  std::to_string(_rootId));
        }
        _classId = objectId;

        const std::size_t nameAt = _at;
        if (!ReadText("the class name", text)) return false;
        if (!SameText(text, kClassName)) {
            return Fail(nameAt, "class " + Quote(text) + " is not " + std::string(kClassName));
        }

        const std::size_t countAt = _at;
        if (!ReadInt32("the member count", memberCount)) return false;
        if (memberCount != static_cast<std::int32_t>(kMemberNames.size())) {
            return Fail(countAt, "member count " + std::to_string(memberCount) + " is not " +
                                     std::to_string(kMemberNames.size()));
        }

        for (std::size_t i = 0; i < kMemberNames.size(); ++i) {
            const std::size_t memberAt = _at;
            if (!ReadText("member name " + std::to_string(i + 1), text)) return false;
            if (!SameText(text, kMemberNames[i])) {
                return Fail(memberAt, "member " + std::to_string(i + 1) + " is " + Quote(text) + ", not \"" +
                                          std::string(kMemberNames[i]) + "\"");
            }
        }

        for (std::size_t i = 0; i < kMemberNames.size(); ++i) {
            const std::uint8_t expected = i == kLastLoginIndex ? kBinaryString : kBinaryPrimitive;
            const std::size_t typeAt = _at;
            std::uint8_t type = 0;
            if (!ReadByte("the member types", type)) return false;
            if (type != expected) {
                return Fail(typeAt, "member " + std::string(kMemberNames[i]) + " has binary type " +
                                        std::to_string(type) + ", not " + std::to_string(expected));
            }
        }

        // Only primitive members carry extra type information: one type code each.
        for (std::size_t i = 0; i < kIntMembers.size(); ++i) {
            const std::size_t typeAt = _at;
            std::uint8_t type = 0;
            if (!ReadByte("the primitive type codes", type)) return false;
            if (type != kPrimitiveInt32) {
                return Fail(typeAt, "member " + std::string(kMemberNames[i]) + " has primitive type " +
                                        std::to_string(type) + ", not 8 (Int32)");
            }
        }

        const std::size_t libraryAt = _at;
        if (!ReadInt32("the class's library id", classLibraryId)) return false;
        if (classLibraryId != _libraryId) {
            return Fail(libraryAt, "class library id " + std::to_string(classLibraryId) +
                                       " is not the library id " + std::to_string(_libraryId));
        }
        return true;
    }

    bool ReadValues(GameData& record) {
        for (std::size_t i = 0; i < kIntMembers.size(); ++i) {
            if (!ReadInt32("the value of " + std::string(kMemberNames[i]), record.*kIntMembers[i])) return false;
        }
        return true;
    }

    bool ReadLastLogin(GameData& record) {
        const std::size_t recordAt = _at;
        std::uint8_t type = 0;
        if (!ReadByte("the LastLogin record", type)) return false;
        if (type == kObjectNull) {
            record.LastLogin.reset();
            return true;
        }
        if (type != kBinaryObjectString) {
            return Fail(recordAt, "LastLogin record type " + Hex(type) + " is neither a string (0x06) nor null (0x0A)");
        }

        const std::size_t idAt = _at;
        std::int32_t objectId = 0;
        if (!ReadInt32("the LastLogin object id", objectId)) return false;
        if (objectId == 0 || objectId == _classId) {
            return Fail(idAt, "LastLogin object id " + std::to_string(objectId) + " is not a free id");
        }

        std::span<const std::uint8_t> text;
        if (!ReadText("the LastLogin text", text)) return false;
        const std::size_t textAt = _at - text.size();
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = Utf8SequenceLength(text.data() + i, text.size() - i);
            if (length == 0) return Fail(textAt + i, "LastLogin is not valid UTF-8");
            i += length;
        }
        record.LastLogin.emplace(reinterpret_cast<const char*>(text.data()), text.size());
        return true;
    }

    bool ReadEnd() {
        // The .NET reader stops at the message end and never looks further, so a record
        // followed by other bytes is still the player's record: read it, leave the rest.
        return ExpectRecord(kMessageEnd, "message end");
    }

    bool ExpectRecord(std::uint8_t type, std::string_view name) {
        const std::size_t at = _at;
        std::uint8_t found = 0;
        if (!ReadByte("the " + std::string(name) + " record", found)) return false;
        if (found != type) {
            return Fail(at, "expected the " + std::string(name) + " record (" + Hex(type) + "), found " + Hex(found));
        }
        return true;
    }

    bool ReadByte(const std::string& what, std::uint8_t& out) {
        if (_at >= _bytes.size()) return Fail(_at, "stream ends inside " + what);
        out = _bytes[_at++];
        return true;
    }

    bool ReadInt32(const std::string& what, std::int32_t& out) {
        if (_bytes.size() - _at < 4) return Fail(_at, "stream ends inside " + what);
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(_bytes[_at + i]) << (8 * i);
        _at += 4;
        out = static_cast<std::int32_t>(bits);
        return true;
    }

    // A 7-bit length prefix and that many bytes; the length is checked against
    // the bytes left before anything is taken.
    bool ReadText(const std::string& what, std::span<const std::uint8_t>& out) {
        const std::size_t prefixAt = _at;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (_at >= _bytes.size()) return Fail(prefixAt, "stream ends inside the length of " + what);
            const std::uint8_t group = _bytes[_at++];
            if (i == kMaxPrefixBytes - 1) {
                if (group & 0x80) return Fail(prefixAt, "length of " + what + " is longer than 5 bytes");
                if (group > (kMaxTextLength >> 28)) {
                    return Fail(prefixAt, "length of " + what + " is past 2147483647");
                }
            }
            length |= static_cast<std::uint32_t>(group & 0x7F) << (7 * i);
            if (!(group & 0x80)) break;
        }
        const std::size_t left = _bytes.size() - _at;
        if (length > left) {
            return Fail(prefixAt, "length " + std::to_string(length) + " of " + what + " runs past the end (" +
                                      std::to_string(left) + " bytes left)");
        }
        out = _bytes.subspan(_at, length);
        _at += length;
        return true;
    }

    bool Fail(std::size_t at, std::string what) {
        _error = std::move(what) + " at byte " + std::to_string(at);
        return false;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    std::int32_t _rootId = 0;
    std::int32_t _libraryId = 0;
    std::int32_t _classId = 0;
    std::string _error;
};

}  // namespace

std::vector<std::uint8_t> EncodeGameData(const GameData& record) {
    StreamWriter out;

    out.Byte(kSerializedStreamHeader);
    out.Int32(kRootId);
    out.Int32(kNoHeaders);
    out.Int32(1);  // major version
    out.Int32(0);  // minor version

    out.Byte(kBinaryLibrary);
    out.Int32(kLibraryId);
    out.Text(kLibraryName);

    out.Byte(kClassWithMembersAndTypes);
    out.Int32(kRootId);
    out.Text(kClassName);
    out.Int32(static_cast<std::int32_t>(kMemberNames.size()));
    for (std::string_view name : kMemberNames) out.Text(name);
    for (std::size_t i = 0; i < kMemberNames.size(); ++i) {
        out.Byte(i == kLastLoginIndex ? kBinaryString : kBinaryPrimitive);
    }
    for (std::size_t i = 0; i < kIntMembers.size(); ++i) out.Byte(kPrimitiveInt32);
    out.Int32(kLibraryId);

    for (auto member : kIntMembers) out.Int32(record.*member);

    if (record.LastLogin) {
        out.Byte(kBinaryObjectString);
        out.Int32(kLastLoginId);
        out.Text(ToValidUtf8(*record.LastLogin));
    } else {
        out.Byte(kObjectNull);
    }

    out.Byte(kMessageEnd);
    return out.Take();
}

DecodeResult DecodeGameData(std::span<const std::uint8_t> bytes) {
    return StreamReader(bytes).Decode();
}

}  // namespace Halvane::Scripts::Managers
