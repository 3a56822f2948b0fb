// ContactOutbox: where the contact form keeps the messages it accepts. There is no
// mail service to hand them to, so each one is added to "outbox.jsonl" in the data
// folder, one JSON object a line:
//   {"sent":"2027-01-01T00:00:05.250Z","email":"ada@example.com","subject":"Hi","message":"..."}
// JSON's escapes keep a message whole on its line whatever was typed (quotes, line
// breaks, backslashes, tags); broken UTF-8 is written as U+FFFD. The file is rewritten
// the crash-safe way each time, so a crash mid-send leaves the earlier messages whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/file_io.hpp"

struct ContactMessage {
    std::chrono::system_clock::time_point sent;
    std::string email;
    std::string subject;
    std::string message;
};

namespace ContactOutbox {

constexpr const char* kFileName = "outbox.jsonl";
// The most the outbox may hold, some thousands of the longest messages: a larger file is
// not the game's, and a send refuses to copy it.
constexpr std::size_t kMaxFileBytes = 32 * engine::kMebibyte;

// outbox.jsonl in the current data folder.
std::filesystem::path Path();
// The message as its line of the outbox, "\n" included.
std::string Line(const ContactMessage& message);
// "2027-01-01T00:00:05.250Z": the moment in UTC, to the millisecond.
std::string UtcText(std::chrono::system_clock::time_point moment);
// The "sent" time of the outbox's last well-formed line: a JSON object whose "sent" is a
// UtcText of the times the game reads. A damaged line is passed over for the one before
// it; nothing when no line is well formed. Any bytes at all may be given: it neither
// throws nor reads outside them.
std::optional<std::chrono::system_clock::time_point> LastSent(std::string_view outboxText);
// Adds the message to the outbox after every message already there. When the outbox
// cannot be read or written, nothing changes on disk and the reason comes back.
engine::WriteResult Append(const ContactMessage& message);

}  // namespace ContactOutbox
