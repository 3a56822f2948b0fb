// Level solver: plays a level template's taps in the real headless game (the
// same pieces, physics and tweens) and searches the orders of taps breadth
// first, so a level's designer learns whether it can be won, in how few taps,
// which first taps are wrong and whether some order leaves it unwinnable.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// How a replay and the search run.
struct SolveOptions {
    std::int32_t seed = 1;        // each replay's world starts its random stream from it
    int maxStates = 512;          // distinct states explored before the search gives up
    float restCap = 6.0f;         // the longest wait after one tap for the board to come to rest, in game seconds
    bool turnAround = false;      // the win checker's quarter-turn option (off in the main scene;
                                  // a level that brings its own win checker sets it itself)
    float tapDelay = 0.0f;        // game seconds waited once the board is at rest before each tap
    float tapInterval = 0.0f;     // when above 0, a replay's taps come this many game seconds after one
                                  // another, whatever the board is doing (a fast player), and the
                                  // outcomes are read once the board has come to rest after the last
};

// What one tap did once the board came to rest.
enum class TapOutcome {
    Cut,         // the scissor cut a rope and is gone
    TurnedBack,  // it hit a rope of another colour or a scissor and flew back
    Stuck,       // it slid to its end point without touching anything, its aim now reaches nothing
                 // and it stays there
    Ignored,     // no present, tappable scissor had that name
};

// One played order of taps.
struct LevelReplay {
    bool ok = false;                  // false when the level could not be loaded
    std::string error;
    bool won = false;                 // every rope is cut
    int ropeCount = 0;
    int cutCount = 0;
    std::vector<TapOutcome> outcomes; // one per tap
    bool restCapHit = false;          // some wait ended at the cap instead of at rest
    std::uint64_t hash = 0;           // the final state: counts and rounded positions of the remaining objects
    double simulatedSeconds = 0.0;    // game seconds stepped, pop-in included
};

// The search's findings for one level.
struct LevelSolution {
    bool ok = false;                       // false when the level could not be loaded
    std::string error;
    bool winnable = false;
    int fewestTaps = -1;                   // -1 when not winnable
    std::vector<std::string> fewestOrder;  // scissor names, e.g. "Scissor_Red"
    int firstTaps = 0;                     // scissors tappable at the start
    int wrongFirstTaps = 0;                // of those, taps that turn back or get stuck
    bool hasDeadEnd = false;               // some order reaches a state no order can win from
    std::vector<std::string> deadEndOrder; // the shortest such order
    bool complete = true;                  // false when the state bound cut the search short
    int states = 0;                        // distinct states reached
    bool restCapHit = false;               // some wait after a tap ended at the cap instead of at rest
    double simulatedSeconds = 0.0;         // game seconds stepped over every replay
};

class Scissor;
class Rope;
class Puncher;
class WinChecker;
namespace engine {
class World;
}

// The one place a world for a level played headless gets its systems: physics, tweens,
// a silent audio system (no input: nobody presses) and a win checker for the ropes to
// count themselves into (returned).
WinChecker* SetUpLevelWorld(engine::World& world);

// The pieces whose motion a tap sets off.
struct BoardPieces {
    std::vector<const Scissor*> scissors;
    std::vector<const Rope*> ropes;
    std::vector<const Puncher*> punchers;
};

// No scissor sliding, turning, returning, shaking or closing, no rope in its cut and no
// puncher in its stroke: the moment the solver makes its next tap (and the bot its own).
// Props that move for ever (loopers, spinners) do not count.
bool BoardAtRest(const BoardPieces& pieces);
bool BoardAtRest(engine::World& world);

// The level file a template name stands for (or a path), parsed: the process's one document of
// that file, which the live game loads the level from too. `error` set (and null returned) on failure.
nlohmann::json ReadLevelDocument(const std::string& templateNameOrPath, std::string* error);

// Plays `taps` (scissor names) on a fresh load of the level document; `file` names it in messages.
LevelReplay ReplayTaps(const nlohmann::json& document, const std::string& file, const std::vector<std::string>& taps,
                       const SolveOptions& options = {});

// The board as the search tells its states apart: per rope, in load order, 'x' once cut or
// gone, else '-'; then '|'; per scissor, in load order, 'x' gone (null), 's' sent and
// standing where it stopped, '-' waiting for its tap.
std::string BoardKey(const std::vector<const Scissor*>& scissors, const std::vector<const Rope*>& ropes);

// For every state of a level the search reaches from which it can be won: the next tap of a
// fewest winning order from there. What a hint shows the player on the board as it stands.
struct WinningTaps {
    bool ok = false;                             // false when the level could not be loaded
    std::string error;
    std::vector<std::string> names;              // the scissors in load order
    std::unordered_map<std::string, int> next;   // BoardKey -> index of the scissor to tap
};
WinningTaps NextTapsToWin(const nlohmann::json& document, const std::string& file, const SolveOptions& options = {});

// Searches a level given by template name ("Level3") or file path.
LevelSolution SolveLevel(const std::string& templateName, const SolveOptions& options = {});
// Searches a level document; `file` names it in messages.
LevelSolution SolveLevel(const nlohmann::json& document, const std::string& file, const SolveOptions& options = {});
