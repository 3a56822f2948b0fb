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
    // One millisecond before 1970 the second rounds down to -1 and leaves 999, so the text ends in
    // 59.999.
    const long long millis = duration_cast<milliseconds>(inMillis - whole).count();
    const engine::Clock::UtcFields f = engine::Clock::SplitUtc(whole);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, millis);
    return text;
}

std::string Line(const ContactMessage& message) {
    // The ordered type keeps the keys in the order they are set; the plain one would sort them.
    nlohmann::ordered_json line;
    line["sent"] = UtcText(message.sent);
    line["email"] = message.email;
    line["subject"] = message.subject;
    line["message"] = message.message;
    // Indent -1 keeps the object on one line. The default error handler would throw on broken
    // UTF-8, and the message would be lost.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

namespace {

// A UtcText read back ("2027-01-01T00:00:05.250Z"): exactly that form, a moment of the range.
std::optional<std::chrono::system_clock::time_point> ReadUtcText(std::string_view text) {
    using engine::Clock::ReadDigits;
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    const int millis = ReadDigits(text, 20, 3);
    if (millis < 0) return std::nullopt;
    const std::optional<std::chrono::system_clock::time_point> whole =
        engine::Clock::JoinUtc({ReadDigits(text, 0, 4), ReadDigits(text, 5, 2), ReadDigits(text, 8, 2),
                                ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)});
    if (!whole) return std::nullopt;
    const std::chrono::system_clock::time_point moment = *whole + std::chrono::milliseconds(millis);
    if (!engine::Clock::InRange(moment)) return std::nullopt;  // the last second of the range, and some
    return moment;
}

// The "sent" time of one line, when it is a JSON object with a good one.
std::optional<std::chrono::system_clock::time_point> SentOfLine(std::string_view line) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;  // the end of the file
    try {
        const nlohmann::json object = nlohmann::json::parse(line.data(), line.data() + line.size(), nullptr, false);
        if (!object.is_object()) return std::nullopt;  // a damaged line parses as "discarded"
        const auto sent = object.find("sent");
        if (sent == object.end() || !sent->is_string()) return std::nullopt;
        return ReadUtcText(sent->get_ref<const std::string&>());
    } catch (const std::exception&) {
        return std::nullopt;  // (out of memory on a huge line): as good as damaged
    }
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> LastSent(std::string_view outboxText) {
    std::size_t end = outboxText.size();
    while (end > 0) {
        const std::size_t newline = outboxText.rfind('\n', end - 1);
        const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
        if (std::optional<std::chrono::system_clock::time_point> sent =
                SentOfLine(outboxText.substr(start, end - start)))
            return sent;
        if (newline == std::string_view::npos) break;
        end = newline;
    }
    return std::nullopt;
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
