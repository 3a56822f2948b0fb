// The publisher SDK the game reports level progress to. The desktop build has no
// SDK: it appends each level event as one JSON line to analytics.jsonl in the data
// folder and traces it ("# event level_completed 3").
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One level event as it was sent.
struct PublisherEvent {
    std::string name;  // "level_started", "level_completed" or "level_failed"
    std::int64_t level = 0;
    std::string custom;
    std::string time;  // UTC, ISO 8601 ("2025-01-31T18:04:05Z")
};

using ReadyListenerId = std::uint64_t;  // 0 is never a registered listener

class Publisher {
public:
    // Starts the SDK; it reports ready on the next Tick (one frame later). Later calls do nothing.
    static void Initialize();
    // Calls listener once, on the game thread, when the SDK becomes ready. Returns 0 and
    // never calls it when the SDK is already ready: ask IsReady() first.
    static ReadyListenerId AddReadyListener(std::function<void()> listener);
    // Forgets a listener; unknown ids are ignored. Safe from inside a listener.
    static void RemoveReadyListener(ReadyListenerId id);
    static bool IsReady();
    // Called by the app once per frame; delivers readiness after Initialize.
    static void Tick();

    // Level events; also recorded before Initialize, as the real SDKs queue them.
    static void LevelStarted(std::int64_t level, std::string_view custom = "");
    static void LevelCompleted(std::int64_t level, std::string_view custom = "");
    static void LevelFailed(std::int64_t level, std::string_view custom = "");

    // Every event sent since the last Reset, in order.
    static const std::vector<PublisherEvent>& Events();
    // Not initialized, not ready, no listeners, no events: for tests and a new run.
    static void Reset();
};

// A time as UTC ISO 8601 to the second, e.g. "2025-01-31T18:04:05Z".
std::string FormatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace engine
