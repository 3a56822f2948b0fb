// The publisher SDK the game reports level progress to. The desktop build has no
// SDK: it appends each level event as one JSON line to analytics.jsonl in the data
// folder and traces it ("# event level_completed 3").
//
// The log is a file a player never looks after, so it looks after itself: a line is
// appended whole or not at all (a full disk leaves no half line for the next one to
// be glued onto), a symbolic link in its place is refused rather than followed, and
// past kLogFileLimit bytes it moves to analytics.jsonl.1 (the one older file kept)
// and starts again. A failed append warns once, until appends work again.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One level event as it was sent.
struct PublisherEvent {
    std::string name;  // "level_started", "level_completed" or "level_failed"
    std::int64_t level = 0;
    std::string custom;
    std::string time;  // UTC, ISO 8601 ("2025-01-31T18:04:05Z"), read from the game's clock (engine::Clock)
};

using ReadyListenerId = std::uint64_t;  // 0 is never a registered listener

class Publisher {
public:
    // How many recent events Events() keeps, and how big analytics.jsonl grows before it
    // is moved aside (bytes).
    static constexpr std::size_t kKeptEvents = 256;
    static constexpr std::uintmax_t kLogFileLimit = 1024 * 1024;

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

    // The events sent since the last Reset, in order: the last kKeptEvents of them.
    static const std::deque<PublisherEvent>& Events();
    // Not initialized, not ready, no listeners, no events: for tests and a new run.
    static void Reset();
};


namespace testing {

// Makes the disk under analytics.jsonl hold only `bytes` more (each append writes what
// fits, then fails as a full disk does); nullopt for a disk with room again.
void SetPublisherDiskSpace(std::optional<std::size_t> bytes);

}  // namespace testing

}  // namespace engine
