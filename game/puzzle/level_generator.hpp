// Level generator: builds level files from a seed. Ropes are laid out in rows across
// five lanes, a scissor waits at the foot of each lane (a second one behind it in some),
// and the colours follow one planned way through, so a board can be won; a quick model
// of the board (a scissor cuts the first rope of its lane when the colours match, turns
// back on anything else) throws out boards with a dead end, and the real headless game
// then proves the kept one the way bobbin-author check does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the generator may put on a board besides ropes and scissors.
enum class LevelProp {
    Turn,   // quarter turns: the level's own win checker sets turnAround
    Slide,  // ropes and their bobbins sliding to and fro (AutoLooper)
    Spin,   // spinning scissors (Rotate)
};

// The names the command line uses: "turn", "slide", "spin".
const char* PropName(LevelProp prop);
// Reads "none" (no props) or a comma-separated list of prop names; false, with the reason
// in *error, for an unknown or repeated name or "none" beside others.
bool ParseProps(const std::string& list, std::vector<LevelProp>* props, std::string* error);

struct GenerateOptions {
    std::uint32_t seed = 1;
    int taps = 4;                  // the fewest taps the level is to need (= its ropes and scissors)
    std::vector<LevelProp> props;  // each used at least once
    int candidates = 200;          // boards built and modelled per attempt
    int proofs = 25;               // of those, the most the real game plays through
};

inline constexpr int kMinGeneratedTaps = 2;
inline constexpr int kMaxGeneratedTaps = 9;

struct GeneratedLevel {
    bool ok = false;
    std::string error;                 // why no level was kept
    nlohmann::ordered_json document;   // the level, aligned, in the tools' layout
    int fewestTaps = 0;
    int wrongFirstTaps = 0;
    int firstTaps = 0;
    int built = 0;                     // boards built
    int proved = 0;                    // boards played through in the real game
};

// Builds boards from the seed until one is proven (winnable in exactly options.taps taps,
// no dead end, no timing trap, every asked prop used), or the bound is reached. `name`
// names the level's root object. The same options give the same level.
GeneratedLevel GenerateLevel(const GenerateOptions& options, const std::string& name);

// "--seed 7 --taps 6 --props turn,slide": the arguments that make the level again.
std::string GenerateArguments(const GenerateOptions& options);
