#include "game/meta/contact_outbox.hpp"

#include <cstdio>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"

namespace ContactOutbox {

std::filesystem::path Path() { return engine::DataFolder::Path() / kFileName; }

std::string UtcText(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const system_clock::time_point inMillis{duration_cast<milliseconds>(moment.time_since_epoch())};
    const system_clock::time_point whole = floor<seconds>(inMillis);  // before 1970 the milliseconds stay positive
    const long long millis = duration_cast<milliseconds>(inMillis - whole).count();
    const engine::Clock::UtcFields f = engine::Clock::SplitUtc(whole);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, millis);
    return text;
}

std::string Line(const ContactMessage& message) {
    nlohmann::ordered_json line;
    line["sent"] = UtcText(message.sent);
    line["email"] = message.email;
    line["subject"] = message.subject;
    line["message"] = message.message;
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

engine::WriteResult Append(const ContactMessage& message) {
    const std::filesystem::path path = Path();
    std::string text;
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, code);
    if (code && code != std::errc::no_such_file_or_directory)
        return {false, path.string() + ": " + code.message()};
    if (std::filesystem::exists(status)) {
        // What is there stays, byte for byte: a write that cannot read it first would lose it.
        std::string why;
        std::optional<std::string> earlier = engine::ReadFileText(path, engine::DataFileLimits(kMaxFileBytes), &why);
        if (!earlier) return {false, why};
        text = std::move(*earlier);
        if (!text.empty() && text.back() != '\n') text += '\n';  // an edited file's last line stays its own
    }
    text += Line(message);
    return engine::WriteFileAtomic(path, text);
}

}  // namespace ContactOutbox
