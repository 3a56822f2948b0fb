// NrbfCodec: the player record as one MS-NRBF stream, the .NET binary
// object-serialisation format that the save file is kept in. Pure byte work:
// no files, no logging, no exceptions. Writing the file and deciding what a
// refused stream means for the player belong to the save-file helper and the
// player data manager.
//
// The stream, in order:
//   serialisation header      00, root id 1, header id -1, version 1.0
//   binary library            0C, library id 2, the game library's name
//   class with member types   05, object id 1, "Halvane.Scripts.Managers.GameData",
//                             six member names, their binary types (five
//                             primitives, one string), five Int32 type codes,
//                             library id 2
//   member values             Version, Level, Coins, HighScore, DayCount as
//                             little-endian Int32
//   LastLogin                 06, object id 3, UTF-8 text; or 0A (null) when none
//   message end               0B
// Every text carries a 7-bit variable-length byte count (1 to 5 bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/game_data.hpp"

namespace Halvane::Scripts::Managers {

// What a decode gives: the record, or none and a short text naming the fault
// and the byte offset where it sits.
struct DecodeResult {
    std::optional<GameData> data;  // the record; none when the stream was refused
    std::string error;             // empty on success, e.g. "wrong class name ... at byte 91"
    std::size_t ignoredBytes = 0;  // bytes after the message end, left unread
};

// The whole save-file stream for a record. A LastLogin that is not valid UTF-8
// is written with U+FFFD for each offending byte, so every stream written here
// decodes again.
std::vector<std::uint8_t> EncodeGameData(const GameData& record);

// Reads a stream that starts with one GameData record; like the .NET reader, it
// stops at the record's message end and leaves whatever follows unread. The library name and the object and library ids may be any a
// writer chose, as long as they link up; Version may hold any value. Anything
// else (another class, other members or member types, other record kinds,
// truncation, lengths past the end, LastLogin that is not
// UTF-8) is refused. Never reads outside the bytes given.
DecodeResult DecodeGameData(std::span<const std::uint8_t> bytes);

}  // namespace Halvane::Scripts::Managers
