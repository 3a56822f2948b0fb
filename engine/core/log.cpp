/*
 * Sends each log line through Deliver, which prints it and copies it to the captures alive at that
 * moment. The two switches and the capture list are shared by the whole process. A capture adds
 * itself to the list and silences printing when built, then undoes both when destroyed, so nested
 * captures must end in reverse order for the printing switch to come back right.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
bool g_tracing = false;
bool g_printing = true;
std::vector<LogCapture*> g_captures;
}  // namespace

void Deliver(LogLevel level, std::string_view text, const SceneObject* context) {
    // With tracing off, a trace is dropped here unless a capture is alive, which records it though
    // it is not printed.
    if (level == LogLevel::Trace && !g_tracing && g_captures.empty()) return;
    if (g_printing && (level != LogLevel::Trace || g_tracing)) {
        FILE* out = level == LogLevel::Error ? stderr : stdout;
        if (level == LogLevel::Trace) std::fputs("# ", out);
        // Writes by length, because a string_view need not end in a null character.
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    // The stored text has no "# "; All() puts it back for traces.
    for (LogCapture* capture : g_captures) capture->_lines.push_back({level, std::string(text), context});
}

namespace Log {
void Info(std::string_view text, const SceneObject* context) { Deliver(LogLevel::Info, text, context); }
void Warning(std::string_view text, const SceneObject* context) { Deliver(LogLevel::Warning, text, context); }
void Error(std::string_view text, const SceneObject* context) { Deliver(LogLevel::Error, text, context); }
void Trace(std::string_view text) { Deliver(LogLevel::Trace, text, nullptr); }
void SetTracing(bool on) { g_tracing = on; }
bool Tracing() { return g_tracing; }
void SetPrinting(bool on) { g_printing = on; }
}  // namespace Log

// Saves the switch instead of assuming it was on: an inner capture finds it off and leaves it off,
// so the outer one stays quiet.
LogCapture::LogCapture() : _printing_before(g_printing) {
    g_captures.push_back(this);
    g_printing = false;  // a test that captures keeps its output quiet
}

LogCapture::~LogCapture() {
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
    g_printing = _printing_before;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : _lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::All() const {
    std::vector<std::string> texts;
    for (const LogLine& line : _lines) texts.push_back(line.level == LogLevel::Trace ? "# " + line.text : line.text);
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

}  // namespace engine
