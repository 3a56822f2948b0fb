// Log: plain text lines at three levels, written exactly as the game gives them.
// Headless runs add trace lines that start with "# " for tests and demonstrations.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error, Trace };

struct LogLine {
    LogLevel level;
    std::string text;
    const SceneObject* context;  // may be null; valid only during the call that logged it
};

namespace Log {

// Writes one info line (stdout).
void Info(std::string_view text, const SceneObject* context = nullptr);
// Writes one warning line (stdout).
void Warning(std::string_view text, const SceneObject* context = nullptr);
// Writes one error line (stderr).
void Error(std::string_view text, const SceneObject* context = nullptr);
// Writes "# " followed by the text, when tracing is on (headless runs); otherwise nothing.
void Trace(std::string_view text);

// Turns the "# " trace lines on or off (off by default).
void SetTracing(bool on);
bool Tracing();
// Turns printing to stdout/stderr on or off (on by default); captures still see every line.
void SetPrinting(bool on);

}  // namespace Log

// Records every line logged while it lives; captures nest. Used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    // Texts of the lines at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    // Texts of every line, in order, traces with their "# " prefix.
    std::vector<std::string> All() const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    friend void Deliver(LogLevel, std::string_view, const SceneObject*);
    std::vector<LogLine> _lines;
    bool _printing_before = true;
};

}  // namespace engine
