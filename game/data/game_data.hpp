// GameData: the player record as it is kept in the save file. Plain data; the
// player data manager copies its own fields into a fresh record before each
// save and copies them back out after a load. The fields are in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Halvane::Scripts::Managers {

struct GameData {
    std::int32_t Version = 2;               // record version; always written as 2, never checked on load
    std::int32_t Level = 1;                 // the level the player is on, counted from 1
    std::int32_t Coins = 0;                 // banked coins; may be negative
    std::int32_t HighScore = 0;             // stored and restored, nothing changes it
    std::int32_t DayCount = 0;              // number of counted login days
    std::optional<std::string> LastLogin;   // time of the last login check ("dd.MM.yyyy HH:mm:ss", UTC), UTF-8; none when never checked

    // Field by field; an empty LastLogin and none are different values here.
    bool operator==(const GameData& other) const;
};

}  // namespace Halvane::Scripts::Managers
