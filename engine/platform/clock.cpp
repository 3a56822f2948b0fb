/*
 * Supplies the game's time from one of two sources and converts moments to and from UTC fields and
 * text. A fixed clock reads g_start plus an elapsed-seconds callback, while a real one reads the
 * system clock plus g_realOffset. Setting or advancing the clock changes only that base or offset,
 * so it keeps running at its own pace. Parsing and formatting both go through UtcFields.
 */
#include "engine/platform/clock.hpp"

#include <cstdio>

namespace engine::Clock {

namespace {
bool g_fixed = false;
std::chrono::system_clock::time_point g_start;
double (*g_elapsed)() = nullptr;
std::chrono::system_clock::duration g_realOffset{};  // a real clock that was set or moved

// With no callback the elapsed time is zero, so a fixed clock stands still until it is set or
// advanced.
std::chrono::system_clock::duration Elapsed() {
    const double seconds = g_elapsed ? g_elapsed() : 0.0;
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

std::chrono::system_clock::time_point Now() {
    if (!g_fixed) return std::chrono::system_clock::now() + g_realOffset;
    return g_start + Elapsed();
}

int LocalMilliseconds() {
    // Time zones shift whole minutes, so the millisecond part is the same in local time.
    const auto since_epoch = Now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000);
}

void SetFixed(std::chrono::system_clock::time_point start, double (*elapsed)()) {
    g_fixed = true;
    g_start = start;
    g_elapsed = elapsed;
}

void UseRealTime() {
    g_fixed = false;
    g_realOffset = {};
}

void Set(std::chrono::system_clock::time_point now) {
    // Elapsed time is taken off because Now adds it back: with 5 seconds elapsed, setting 12:00:00
    // stores 11:59:55.
    if (g_fixed) g_start = now - Elapsed();
    else g_realOffset = now - std::chrono::system_clock::now();
}

void Advance(std::chrono::system_clock::duration by) {
    if (g_fixed) g_start += by;
    else g_realOffset += by;
}

// Builds the value digit by digit, so "2026" goes 2, 20, 202, 2026. Signs and spaces count as
// non-digits and give -1.
int ReadDigits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

UtcFields SplitUtc(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
    // before the epoch is 1969-12-31 23:59:59, not a negative time on 1 January.
    const sys_seconds whole = floor<seconds>(moment);
    const sys_days date_part = floor<days>(whole);
    const year_month_day date{date_part};
    const hh_mm_ss<seconds> time{whole - date_part};
    return {static_cast<int>(date.year()),          static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

std::optional<std::chrono::system_clock::time_point> JoinUtc(const UtcFields& f) {
    using namespace std::chrono;
    // Negative values must go before the casts to unsigned below. This is also where a -1 from
    // ReadDigits ends up.
    if (f.year < 0 || f.month < 0 || f.day < 0 || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
        f.second < 0 || f.second > 59)
        return std::nullopt;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
    // The calendar check knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does
    // not.
    if (!date.ok()) return std::nullopt;
    return system_clock::time_point(sys_days(date)) + hours(f.hour) + minutes(f.minute) + seconds(f.second);
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const UtcFields fields{ReadDigits(text, 0, 4),   ReadDigits(text, 5, 2),  ReadDigits(text, 8, 2),
                           ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)};
    // Also catches a year that was not all digits, since -1 is below 1970; JoinUtc refuses the
    // other fields.
    if (fields.year < 1970) return std::nullopt;
    return JoinUtc(fields);
}

std::string FormatUtc(std::chrono::system_clock::time_point moment) {
    const UtcFields f = SplitUtc(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

}  // namespace engine::Clock
