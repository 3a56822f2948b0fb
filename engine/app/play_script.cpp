#include "engine/app/play_script.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/platform/clock.hpp"
#include "engine/platform/file_io.hpp"

namespace engine {

namespace {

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
    if (!ParseInt(word.substr(1, word.size() - 2), amount) || word[1] == '+' || word[1] == '-') return false;
    long unit = 0;
    switch (word.back()) {
        case 'd': unit = 86400; break;
        case 'h': unit = 3600; break;
        case 'm': unit = 60; break;
        case 's': unit = 1; break;
        default: return false;
    }
    if (amount > kFarthestClockDays * 86400 / unit) return false;
    out = std::chrono::seconds((word[0] == '-' ? -amount : amount) * unit);
    return true;
}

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
            const std::size_t after = rest.find_first_not_of(" \t\r", i + 1);
            if (after != std::string::npos && rest[after] != '#') return std::nullopt;
            return text;
        }
        if (c == '\\') {
            if (i + 1 >= rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) return std::nullopt;
            text += rest[++i];
            continue;
        }
        text += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

std::optional<PlayScript> PlayScript::Parse(const std::string& text, const std::string& file, std::string& error,
                                            std::optional<std::chrono::system_clock::time_point> clockStart) {
    // The earliest the clock can read when the next command runs, when the script can tell:
    // from the start it was given or its last set, on by its moves. What the commands in
    // between take only moves it on, so a move past the end of the range is sure to leave it.
    std::optional<std::chrono::system_clock::time_point> clockAtLeast = clockStart;
    PlayScript script;
    script.file = file;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Typed text may hold "#", so a type command is read before comments are cut off.
        const std::size_t start = raw.find_first_not_of(" \t");
        if (start != std::string::npos && raw.compare(start, 4, "type") == 0 &&
            (raw.size() == start + 4 || raw[start + 4] == ' ' || raw[start + 4] == '\t')) {
            std::optional<std::string> typed = QuotedText(raw.substr(start + 4));
            if (!typed) {
                error = file + ":" + std::to_string(number) +
                        ": type takes a text in double quotes (\\\" for a quote, \\\\ for a backslash), "
                        "e.g. \"type \\\"Hello\\\"\"";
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
            script.commands.push_back(std::move(c));
            continue;
        }
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;

        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptCommand c{};
        c.line = number;
        for (std::size_t i = 0; i < w.size(); ++i) c.text += (i ? " " : "") + w[i];
        const std::string& verb = w[0];
        auto numbers = [&](std::size_t count, double* out) {
            if (w.size() != count + 1) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!ParseNumber(w[i + 1], out[i])) return false;
            return true;
        };
        double v[5];
        auto tooLong = [&](const std::string& seconds) {
            return fail(verb + " " + seconds + ": at most " + Number(kLongestScriptWait) +
                        " seconds of game time in one command");
        };
        if (verb == "wait") {
            if (!numbers(1, v) || v[0] < 0) return fail("wait takes one number of seconds, e.g. \"wait 1.5\"");
            if (v[0] > kLongestScriptWait) return tooLong(w[1]);
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = v[0];
        } else if (verb == "frames") {
            long frames = 0;
            if (w.size() != 2 || !ParseInt(w[1], frames)) return fail("frames takes one whole number, e.g. \"frames 10\"");
            if (frames > kMostScriptFrames)
                return fail("frames " + w[1] + ": at most " + std::to_string(kMostScriptFrames) + " in one command");
            c.kind = ScriptCommand::Kind::Frames;
            c.frames = static_cast<int>(frames);
        } else if (verb == "tap") {
            if (w.size() < 2) return fail("tap takes the name of an object, e.g. \"tap Scissor_Blue\"");
            c.kind = ScriptCommand::Kind::Tap;
            c.name = c.text.substr(4);  // names may hold spaces
        } else if (verb == "tapxy") {
            if (!numbers(2, v) || !FitsFloat(v[0]) || !FitsFloat(v[1]))
                return fail("tapxy takes a screen point in pixels, e.g. \"tapxy 270 480\"");
            c.kind = ScriptCommand::Kind::TapXY;
            c.x0 = static_cast<float>(v[0]);
            c.y0 = static_cast<float>(v[1]);
        } else if (verb == "drag") {
            if (!numbers(5, v) || v[4] < 0 || !std::all_of(v, v + 4, FitsFloat))
                return fail("drag takes x0 y0 x1 y1 seconds, e.g. \"drag 100 200 300 200 0.5\"");
            if (v[4] > kLongestScriptWait) return tooLong(w[5]);
            c.kind = ScriptCommand::Kind::Drag;
            c.x0 = static_cast<float>(v[0]);
            c.y0 = static_cast<float>(v[1]);
            c.x1 = static_cast<float>(v[2]);
            c.y1 = static_cast<float>(v[3]);
            c.seconds = v[4];
        } else if (verb == "key") {
            // A key is tapped, or held down for a number of seconds (steering with the arrows).
            if ((w.size() != 2 && w.size() != 3) || (w.size() == 3 && (!ParseNumber(w[2], v[0]) || v[0] < 0)))
                return fail("key takes one key name and, to hold it, seconds, e.g. \"key s\" or \"key left 0.5\"");
            if (w.size() == 3 && v[0] > kLongestScriptWait) return tooLong(w[2]);
            c.kind = ScriptCommand::Kind::Key;
            c.name = w[1];
            c.seconds = w.size() == 3 ? v[0] : 0.0;
        } else if (verb == "clock") {
            c.kind = ScriptCommand::Kind::Clock;
            bool outsideRange = false;
            if (w.size() == 2) c.clockAt = Clock::ParseUtc(w[1], &outsideRange);
            if (outsideRange) return fail(c.text + ": outside the times the game reads, " + Clock::kRangeText);
            if (w.size() != 2 || (!c.clockAt && !ParseClockMove(w[1], c.clockBy)))
                return fail("clock takes a move of at most " + std::to_string(kFarthestClockDays) +
                            " days or a UTC time, e.g. \"clock +1d\", \"clock -90m\" or \"clock 2026-12-27T09:00:00Z\"");
            if (c.clockAt) {
                clockAtLeast = c.clockAt;
            } else if (clockAtLeast) {
                if (c.clockBy > Clock::kLatest - *clockAtLeast) return fail(c.text + ": " + kClockWouldLeave);
                // A move back past the start of the range stops the script when it runs; if it
                // goes on, the clock is still in the range.
                clockAtLeast = std::max<std::chrono::system_clock::time_point>(*clockAtLeast + c.clockBy,
                                                                               Clock::kEarliest);
            }
        } else if (verb == "background" || verb == "foreground") {
            // The app sent away and brought back, as a phone does with it.
            if (w.size() != 1) return fail(verb + " takes nothing after it");
            c.kind = verb == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
        } else if (verb == "reload" || verb == "quit") {
            if (w.size() != 1) return fail(verb + " takes nothing after it");
            c.kind = verb == "reload" ? ScriptCommand::Kind::Reload : ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        script.commands.push_back(std::move(c));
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
