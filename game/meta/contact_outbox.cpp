#include "game/meta/contact_outbox.hpp"

#include <cstdio>
#include <ctime>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/data_folder.hpp"

namespace ContactOutbox {

std::filesystem::path Path() { return engine::DataFolder::Path() / kFileName; }

std::string UtcText(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const auto since = duration_cast<milliseconds>(moment.time_since_epoch()).count();
    long long seconds = since / 1000, millis = since % 1000;
    if (millis < 0) millis += 1000, seconds -= 1;  // before 1970: the millisecond part stays positive
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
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
        std::optional<std::string> earlier = engine::ReadFileText(path, &why);
        if (!earlier) return {false, why};
        text = std::move(*earlier);
        if (!text.empty() && text.back() != '\n') text += '\n';  // an edited file's last line stays its own
    }
    text += Line(message);
    return engine::WriteFileAtomic(path, text);
}

}  // namespace ContactOutbox
