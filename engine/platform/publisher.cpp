#include "engine/platform/publisher.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"

namespace engine {

namespace {

struct Listener {
    ReadyListenerId id;
    std::function<void()> call;
};

bool g_initialized = false;
bool g_ready = false;
ReadyListenerId g_next_id = 1;  // keeps counting across Reset so old ids never match new listeners
std::vector<Listener> g_listeners;
std::deque<PublisherEvent> g_events;
bool g_appendFailing = false;  // the last append failed and said so: later failures stay quiet
std::optional<std::size_t> g_diskSpace;  // tests: the bytes a simulated full disk still takes

// One write(2), or as much of it as the simulated disk still takes.
ssize_t WriteSome(int fd, const char* data, std::size_t size) {
    if (!g_diskSpace) return ::write(fd, data, size);
    if (*g_diskSpace == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = ::write(fd, data, std::min(size, *g_diskSpace));
    if (written > 0) *g_diskSpace -= static_cast<std::size_t>(written);
    return written;
}

// Opens the log for appending, never through a symbolic link, and never waiting on a
// pipe put in its place. Returns -1 with the reason in `reason`.
int OpenLog(const std::filesystem::path& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) reason = errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
    return fd;
}

// The log's length, or -1 (with the reason) when it is not a regular file.
off_t LogLength(int fd, std::string& reason) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        return -1;
    }
    return info.st_size;
}

// Writes the whole line or, when the disk takes only part of it, cuts the file back to
// where it was, so the next line does not start in the middle of this one.
std::string WriteWhole(int fd, off_t before, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = WriteSome(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        std::string reason = n < 0 ? std::strerror(errno) : "short write";
        if (done > 0 && ::ftruncate(fd, before) != 0)
            reason += "; part of the line is left in the file (" + std::string(std::strerror(errno)) + ")";
        return reason;
    }
    return "";
}

// Appends one line whole, or nothing. A log past its limit first moves to
// analytics.jsonl.1, replacing the older one. Returns the reason on failure.
std::string AppendLine(const std::filesystem::path& path, const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return ec.message();
    std::string reason;
    int fd = OpenLog(path, reason);
    if (fd < 0) return reason;
    off_t before = LogLength(fd, reason);
    if (before > 0 && static_cast<std::uintmax_t>(before) + line.size() > Publisher::kLogFileLimit) {
        ::close(fd);
        std::filesystem::path old = path;
        old += ".1";
        if (std::rename(path.c_str(), old.c_str()) != 0) return std::string("can't move it aside: ") + std::strerror(errno);
        fd = OpenLog(path, reason);
        if (fd < 0) return reason;
        before = LogLength(fd, reason);
    }
    if (before >= 0) reason = WriteWhole(fd, before, line);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason;
}

void Send(std::string_view name, std::int64_t level, std::string_view custom) {
    // The game's clock: a seeded or --clock run writes the same times every time it is played.
    PublisherEvent event{std::string(name), level, std::string(custom), Clock::FormatUtc(Clock::Now())};
    std::string summary = event.name + " " + std::to_string(level);

    // Keys in the order a reader expects them; texts that are not UTF-8 get replacement
    // characters instead of losing the event.
    nlohmann::ordered_json line = {
        {"event", event.name}, {"level", event.level}, {"custom", event.custom}, {"time", event.time}};
    std::filesystem::path path = DataFolder::Path() / "analytics.jsonl";
    std::string reason =
        AppendLine(path, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    if (!reason.empty() && !g_appendFailing)
        Log::Warning("Publisher: could not record " + summary + " in " + path.string() + ": " + reason);
    g_appendFailing = !reason.empty();

    g_events.push_back(std::move(event));
    if (g_events.size() > Publisher::kKeptEvents) g_events.pop_front();
    Log::Trace("event " + summary);
}

}  // namespace

void Publisher::Initialize() { g_initialized = true; }

ReadyListenerId Publisher::AddReadyListener(std::function<void()> listener) {
    if (g_ready || !listener) return 0;
    ReadyListenerId id = g_next_id++;
    g_listeners.push_back({id, std::move(listener)});
    return id;
}

void Publisher::RemoveReadyListener(ReadyListenerId id) {
    std::erase_if(g_listeners, [id](const Listener& l) { return l.id == id; });
}

bool Publisher::IsReady() { return g_ready; }

void Publisher::Tick() {
    if (!g_initialized || g_ready) return;
    g_ready = true;
    // Listeners may remove themselves or others (or Reset) while being called, so walk a
    // copy and call each one only while it is still registered, taking it off first.
    std::vector<Listener> waiting = g_listeners;
    for (Listener& listener : waiting) {
        auto it = std::find_if(g_listeners.begin(), g_listeners.end(),
                               [&](const Listener& l) { return l.id == listener.id; });
        if (it == g_listeners.end()) continue;
        g_listeners.erase(it);
        listener.call();
    }
}

void Publisher::LevelStarted(std::int64_t level, std::string_view custom) { Send("level_started", level, custom); }

void Publisher::LevelCompleted(std::int64_t level, std::string_view custom) { Send("level_completed", level, custom); }

void Publisher::LevelFailed(std::int64_t level, std::string_view custom) { Send("level_failed", level, custom); }

const std::deque<PublisherEvent>& Publisher::Events() { return g_events; }

void Publisher::Reset() {
    g_initialized = false;
    g_ready = false;
    g_listeners.clear();
    g_events.clear();
    g_appendFailing = false;
}

namespace testing {

void SetPublisherDiskSpace(std::optional<std::size_t> bytes) { g_diskSpace = bytes; }

}  // namespace testing

}  // namespace engine
