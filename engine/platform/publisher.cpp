#include "engine/platform/publisher.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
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
std::vector<PublisherEvent> g_events;

// Appends one line in one write, so a crash leaves at worst a missing line, never half of
// one in the middle of the file. Returns the reason on failure.
std::string AppendLine(const std::filesystem::path& path, const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return ec.message();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    std::string reason;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = n < 0 ? std::strerror(errno) : "short write";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason;
}

void Send(std::string_view name, std::int64_t level, std::string_view custom) {
    PublisherEvent event{std::string(name), level, std::string(custom),
                         FormatUtcTime(std::chrono::system_clock::now())};
    std::string summary = event.name + " " + std::to_string(level);

    // Keys in the order a reader expects them; texts that are not UTF-8 get replacement
    // characters instead of losing the event.
    nlohmann::ordered_json line = {
        {"event", event.name}, {"level", event.level}, {"custom", event.custom}, {"time", event.time}};
    std::filesystem::path path = DataFolder::Path() / "analytics.jsonl";
    std::string reason =
        AppendLine(path, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    if (!reason.empty()) Log::Warning("Publisher: could not record " + summary + " in " + path.string() + ": " + reason);

    g_events.push_back(std::move(event));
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

const std::vector<PublisherEvent>& Publisher::Events() { return g_events; }

void Publisher::Reset() {
    g_initialized = false;
    g_ready = false;
    g_listeners.clear();
    g_events.clear();
}

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

}  // namespace engine
