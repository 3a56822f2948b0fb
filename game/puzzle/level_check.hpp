// Level check: whether a level file is fit to ship. Nothing that the game counts or
// sets while playing is preset in the file, its aim markers are where alignment puts
// them, its scissors are named from their colours, every scissor is aimed at
// something, some order of taps wins, and that order still wins however fast or slow
// the taps come: each one a while after the board has come to rest (moving props must
// not make a puzzle of timing), and each one hard on the heels of the one before, the
// way a phone player taps.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// How much later than at once, in game seconds, the winning order is played again.
inline constexpr float kLaterTapDelays[] = {0.35f, 0.8f, 1.45f};
// And how soon after the previous tap, in game seconds, each tap comes when played fast.
inline constexpr float kPacedTapIntervals[] = {0.05f, 0.15f, 0.3f};

// The problems of a level given by template name ("Level3") or file path, one line each
// naming the level; none when it is fit to ship.
std::vector<std::string> CheckLevel(const std::string& templateNameOrPath);
// The same for a parsed level document; `name` names it in the lines.
std::vector<std::string> CheckLevelDocument(const nlohmann::json& document, const std::string& name);
