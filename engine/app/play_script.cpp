#include "engine/app/play_script.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/platform/clock.hpp"
#include "engine/platform/file_io.hpp"

namespace engine {

namespace {

// Takes the word only when std::stod uses it to the end, so "1.5s" is refused. Infinity and NaN
// are refused too: NaN is neither below 0 nor above a limit, so it would pass the range checks in
// Parse. stod throws on a word that is no number or is out of range, which ends as false.
bool ParseNumber(const std::string& word, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A screen point's coordinate is kept as a float: one past a float's range would become infinite.
bool FitsFloat(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

// Accepts whole numbers from 0 up and refuses "-5", "10x" and "2.5"; a value too big for a long
// makes std::stol throw and also ends as false. On false, out may already have been changed.
bool ParseInt(const std::string& word, long& out) {
    try {
        std::size_t used = 0;
        out = std::stol(word, &used);
        return used == word.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

// "+1d", "-90m", "+6h", "+30s": a signed whole number of days, hours, minutes or seconds.
bool ParseClockMove(const std::string& word, std::chrono::seconds& out) {
    if (word.size() < 3 || (word[0] != '+' && word[0] != '-')) return false;
    long amount = 0;
    // The digits lie between the sign and the unit letter: "-90m" gives 90. std::stol takes a sign
    // of its own, so "++5d" is stopped by the look at the second character.
    if (!ParseInt(word.substr(1, word.size() - 2), amount) || word[1] == '+' || word[1] == '-') return false;
    long unit = 0;
    switch (word.back()) {
        case 'd': unit = 86400; break;
        case 'h': unit = 3600; break;
        case 'm': unit = 60; break;
        case 's': unit = 1; break;
        default: return false;
    }
    // Dividing the limit by the unit keeps the product below from overflowing: days may reach
    // 3650, hours 87600. "-90m" passes and becomes -90 * 60 = -5400 seconds.
    if (amount > kFarthestClockDays * 86400 / unit) return false;
    out = std::chrono::seconds((word[0] == '-' ? -amount : amount) * unit);
    return true;
}

// A stream prints 600 where std::to_string would put 600.000000 into the error message.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The text of a `type` command: what follows the verb, in double quotes, with \" for a
// quotation mark and \\ for a backslash; after the closing quote only a comment may follow.
// Returns nothing for anything else.
std::optional<std::string> QuotedText(const std::string& rest) {
    std::size_t i = rest.find_first_not_of(" \t");
    if (i == std::string::npos || rest[i] != '"') return std::nullopt;
    std::string text;
    for (++i; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            // A carriage return may follow the closing quote, so lines with CRLF endings pass.
            const std::size_t after = rest.find_first_not_of(" \t\r", i + 1);
            if (after != std::string::npos && rest[after] != '#') return std::nullopt;
            return text;
        }
        if (c == '\\') {
            // A backslash before any other character, or at the end of the line, refuses the whole
            // text.
            if (i + 1 >= rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) return std::nullopt;
            text += rest[++i];
            continue;
        }
        text += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

namespace {

// A `type` line, read before comments are cut off since typed text may hold "#": its
// command, or nothing when the line is no type command at all. A malformed one says so.
std::optional<ScriptCommand> TypeCommand(const std::string& raw, int number, const std::string& file,
                                         std::string& error, bool& refused) {
    const std::size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw.compare(start, 4, "type") != 0 ||
        (raw.size() != start + 4 && raw[start + 4] != ' ' && raw[start + 4] != '\t'))
        return std::nullopt;
    std::optional<std::string> typed = QuotedText(raw.substr(start + 4));
    if (!typed) {
        error = file + ":" + std::to_string(number) +
                ": type takes a text in double quotes (\\\" for a quote, \\\\ for a backslash), "
                "e.g. \"type \\\"Hello\\\"\"";
        refused = true;
        return std::nullopt;
    }
    ScriptCommand c{};
    c.kind = ScriptCommand::Kind::Type;
    c.line = number;
    c.name = *typed;
    c.text = "type \"";  // as written, so the trace line reads like the script's
    for (char t : *typed) {
        if (t == '"' || t == '\\') c.text += '\\';
        c.text += t;
    }
    c.text += '"';
    return c;
}

// One line's words made into a command. The script's reading of the clock goes with it
// from line to line: the earliest the clock can read when the next command runs, when the
// script can tell (from the start it was given or its last set, on by its moves); what the
// commands in between take only moves it on, so a move past the end of the range is sure
// to leave it.
class CommandReader {
public:
    CommandReader(const std::string& file, std::optional<std::chrono::system_clock::time_point> clockStart)
        : _file(file), _clockAtLeast(clockStart) {}

    // The command of the words on line number, or nothing with error said.
    std::optional<ScriptCommand> Read(std::vector<std::string> words, int number, std::string& error) {
        _w = std::move(words);
        _number = number;
        _error = &error;
        ScriptCommand c{};
        c.line = number;
        for (std::size_t i = 0; i < _w.size(); ++i) c.text += (i ? " " : "") + _w[i];
        const std::string& verb = _w[0];
        bool read = false;
        if (verb == "wait") read = Wait(c);
        else if (verb == "frames") read = Frames(c);
        else if (verb == "tap") read = Tap(c);
        else if (verb == "tapxy") read = TapXY(c);
        else if (verb == "drag") read = Drag(c);
        else if (verb == "key") read = Key(c);
        else if (verb == "clock") read = ClockCommand(c);
        else if (verb == "background" || verb == "foreground") read = AwayAndBack(c);
        else if (verb == "reload" || verb == "quit") read = Ending(c);
        else read = Fail("unknown command \"" + verb + "\"");
        if (!read) return std::nullopt;
        return c;
    }

private:
    bool Fail(const std::string& why) {
        *_error = _file + ":" + std::to_string(_number) + ": " + why;
        return false;
    }

    // Exactly count numbers after the verb, into _v.
    bool Numbers(std::size_t count) {
        if (_w.size() != count + 1) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!ParseNumber(_w[i + 1], _v[i])) return false;
        return true;
    }

    bool TooLong(const std::string& seconds) {
        return Fail(_w[0] + " " + seconds + ": at most " + Number(kLongestScriptWait) +
                    " seconds of game time in one command");
    }

    bool Wait(ScriptCommand& c) {
        if (!Numbers(1) || _v[0] < 0) return Fail("wait takes one number of seconds, e.g. \"wait 1.5\"");
        if (_v[0] > kLongestScriptWait) return TooLong(_w[1]);
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = _v[0];
        return true;
    }

    bool Frames(ScriptCommand& c) {
        long frames = 0;
        if (_w.size() != 2 || !ParseInt(_w[1], frames)) return Fail("frames takes one whole number, e.g. \"frames 10\"");
        if (frames > kMostScriptFrames)
            return Fail("frames " + _w[1] + ": at most " + std::to_string(kMostScriptFrames) + " in one command");
        c.kind = ScriptCommand::Kind::Frames;
        c.frames = static_cast<int>(frames);
        return true;
    }

    bool Tap(ScriptCommand& c) {
        if (_w.size() < 2) return Fail("tap takes the name of an object, e.g. \"tap Scissor_Blue\"");
        c.kind = ScriptCommand::Kind::Tap;
        c.name = c.text.substr(4);  // names may hold spaces
        return true;
    }

    bool TapXY(ScriptCommand& c) {
        if (!Numbers(2) || !FitsFloat(_v[0]) || !FitsFloat(_v[1]))
            return Fail("tapxy takes a screen point in pixels, e.g. \"tapxy 270 480\"");
        c.kind = ScriptCommand::Kind::TapXY;
        c.x0 = static_cast<float>(_v[0]);
        c.y0 = static_cast<float>(_v[1]);
        return true;
    }

    bool Drag(ScriptCommand& c) {
        if (!Numbers(5) || _v[4] < 0 || !std::all_of(_v, _v + 4, FitsFloat))
            return Fail("drag takes x0 y0 x1 y1 seconds, e.g. \"drag 100 200 300 200 0.5\"");
        if (_v[4] > kLongestScriptWait) return TooLong(_w[5]);
        c.kind = ScriptCommand::Kind::Drag;
        c.x0 = static_cast<float>(_v[0]);
        c.y0 = static_cast<float>(_v[1]);
        c.x1 = static_cast<float>(_v[2]);
        c.y1 = static_cast<float>(_v[3]);
        c.seconds = _v[4];
        return true;
    }

    // A key is tapped, or held down for a number of seconds (steering with the arrows).
    bool Key(ScriptCommand& c) {
        if ((_w.size() != 2 && _w.size() != 3) || (_w.size() == 3 && (!ParseNumber(_w[2], _v[0]) || _v[0] < 0)))
            return Fail("key takes one key name and, to hold it, seconds, e.g. \"key s\" or \"key left 0.5\"");
        if (_w.size() == 3 && _v[0] > kLongestScriptWait) return TooLong(_w[2]);
        c.kind = ScriptCommand::Kind::Key;
        c.name = _w[1];
        c.seconds = _w.size() == 3 ? _v[0] : 0.0;
        return true;
    }

    bool ClockCommand(ScriptCommand& c) {
        c.kind = ScriptCommand::Kind::Clock;
        bool outsideRange = false;
        if (_w.size() == 2) c.clockAt = Clock::ParseUtc(_w[1], &outsideRange);
        if (outsideRange) return Fail(c.text + ": outside the times the game reads, " + Clock::kRangeText);
        if (_w.size() != 2 || (!c.clockAt && !ParseClockMove(_w[1], c.clockBy)))
            return Fail("clock takes a move of at most " + std::to_string(kFarthestClockDays) +
                        " days or a UTC time, e.g. \"clock +1d\", \"clock -90m\" or \"clock 2026-12-27T09:00:00Z\"");
        if (c.clockAt) {
            _clockAtLeast = c.clockAt;
        } else if (_clockAtLeast) {
            if (c.clockBy > Clock::kLatest - *_clockAtLeast) return Fail(c.text + ": " + kClockWouldLeave);
            // A move back past the start of the range stops the script when it runs; if it
            // goes on, the clock is still in the range.
            _clockAtLeast = std::max<std::chrono::system_clock::time_point>(*_clockAtLeast + c.clockBy, Clock::kEarliest);
        }
        return true;
    }

    // The app sent away and brought back, as a phone does with it.
    bool AwayAndBack(ScriptCommand& c) {
        if (_w.size() != 1) return Fail(_w[0] + " takes nothing after it");
        c.kind = _w[0] == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
        return true;
    }

    bool Ending(ScriptCommand& c) {
        if (_w.size() != 1) return Fail(_w[0] + " takes nothing after it");
        c.kind = _w[0] == "reload" ? ScriptCommand::Kind::Reload : ScriptCommand::Kind::Quit;
        return true;
    }

    const std::string& _file;
    std::optional<std::chrono::system_clock::time_point> _clockAtLeast;
    std::vector<std::string> _w;
    int _number = 0;
    std::string* _error = nullptr;
    double _v[5] = {};
};

// The words of a line, its comment cut off.
std::vector<std::string> WordsOf(const std::string& raw) {
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    return w;
}

}  // namespace

std::optional<PlayScript> PlayScript::Parse(const std::string& text, const std::string& file, std::string& error,
                                            std::optional<std::chrono::system_clock::time_point> clockStart) {
    PlayScript script;
    script.file = file;
    CommandReader reader(file, clockStart);
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        bool refused = false;
        std::optional<ScriptCommand> command = TypeCommand(raw, number, file, error, refused);
        if (refused) return std::nullopt;
        if (!command) {
            std::vector<std::string> words = WordsOf(raw);
            if (words.empty()) continue;
            command = reader.Read(std::move(words), number, error);
            if (!command) return std::nullopt;
        }
        script.commands.push_back(std::move(*command));
    }
    return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& path, std::string& error,
                                           std::optional<std::chrono::system_clock::time_point> clockStart) {
    std::string why;
    std::optional<std::string> text = ReadFileText(path, kAssetLimits, &why);
    if (!text) {
        error = path + ": can't open the script (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error, clockStart);
}

}  // namespace engine
