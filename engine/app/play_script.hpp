// Headless play scripts: one command per line, "#" starts a comment.
//   wait 1.5 | frames 10 | tap NAME | tapxy X Y | drag X0 Y0 X1 Y1 SECONDS | key K [SECONDS] |
//   type "TEXT" | reload | quit
// `type` types its text into the focused text field in one frame, as a keyboard does
// (\" for a quotation mark, \\ for a backslash; "#" inside the quotes is text); with no
// field focused the script stops there, naming its line.
//   clock +1d | clock -90m | clock 2026-12-27T09:00:00Z   (moves the wall clock the game reads)
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/clock.hpp"

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, TapXY, Drag, Key, Type, Reload, Quit, Clock, Background, Foreground };
    Kind kind;
    std::string text;            // the command as written, without the comment
    int line = 0;
    double seconds = 0.0;        // wait, drag, key (held; 0: a tap of the key)
    int frames = 0;              // frames
    std::string name;            // tap: object name; key: key name; type: the text
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // tapxy, drag (pixels, origin bottom-left)
    std::optional<std::chrono::system_clock::time_point> clockAt;  // clock: the moment it is set to...
    std::chrono::seconds clockBy{0};                                // ...or else how far it moves
};

// The farthest one clock command moves the clock: ten years either way. No command sets or
// moves it outside the times the game reads (engine/platform/clock.hpp): a set outside
// them is refused as the script is read, and so is a move that is sure to leave them; any
// other move that would stops the script when it runs, with this after the command.
constexpr long kFarthestClockDays = 3650;
inline const std::string kClockWouldLeave =
    std::string("the clock would leave the times the game reads, ") + Clock::kRangeText;

// The longest a script may make the game wait in one command: ten minutes of game time
// (wait, drag) or of frames at 60 per second, so a slip of the finger cannot keep a test
// or a demonstration running for hours.
constexpr double kLongestScriptWait = 600.0;  // seconds
constexpr int kMostScriptFrames = 36000;

struct PlayScript {
    std::string file;
    std::vector<ScriptCommand> commands;

    // Parses a script; on a bad line (also a wait, drag or frame count past the limits above,
    // or a clock line leaving the range) returns nothing and sets `error` to one line naming
    // file and line. `clockStart`: what the clock reads as the script starts, when known.
    static std::optional<PlayScript> Parse(const std::string& text, const std::string& file, std::string& error,
                                           std::optional<std::chrono::system_clock::time_point> clockStart = {});
    static std::optional<PlayScript> Load(const std::string& path, std::string& error,
                                          std::optional<std::chrono::system_clock::time_point> clockStart = {});
};

}  // namespace engine
