#include "engine/platform/clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine::Clock {

namespace {

using std::chrono::system_clock;
using Moment = system_clock::time_point;
using Span = system_clock::duration;

const Moment kFirst{kEarliest};
const Moment kLast{kLatest};

// A fixed clock read g_at when the frames' time (g_elapsed) read g_atSeconds, and goes on
// from there with them. A real one is the system's clock and g_realOffset.
bool g_fixed = false;
double (*g_elapsed)() = nullptr;
Moment g_at{kFirst};
double g_atSeconds = 0.0;
Span g_realOffset{};  // a real clock that was set or moved: the game's time minus the system's
std::optional<std::timespec> g_systemTime;  // tests: the machine's clock
bool g_reportedSystemClock = false;

Moment Clamp(Moment moment) { return std::clamp(moment, kFirst, kLast); }

// The system's clock, read in seconds so that a machine set past 2262 cannot overflow the
// nanoseconds, and held to the range (said once when it is outside).
Moment SystemNow() {
    std::timespec now{};
    if (g_systemTime) now = *g_systemTime;
    else std::timespec_get(&now, TIME_UTC);
    const std::int64_t first = kEarliest.time_since_epoch().count(), last = kLatest.time_since_epoch().count();
    const std::int64_t seconds = now.tv_sec;
    if (seconds < first || seconds > last) {
        if (!g_reportedSystemClock)
            Log::Warning(std::string("The system clock reads a time outside ") + kRangeText +
                         "; the game reads the nearer end of that range");
        g_reportedSystemClock = true;
        return seconds < first ? kFirst : kLast;
    }
    g_reportedSystemClock = false;
    const long nanos = std::clamp(now.tv_nsec, 0L, 999'999'999L);
    // (In the clock's own unit: the desktop's counts nanoseconds, the browser's microseconds.)
    return Clamp(Moment(std::chrono::seconds(seconds)) +
                 std::chrono::duration_cast<Moment::duration>(std::chrono::nanoseconds(nanos)));
}

// `base` moved by `by`, held to the range; both may be anything representable.
Moment Moved(Moment base, Span by) {
    base = Clamp(base);
    if (by > kLast - base) return kLast;
    if (by < kFirst - base) return kFirst;
    return base + by;
}

double FixedSeconds() {
    const double seconds = g_elapsed ? g_elapsed() : 0.0;
    return std::isfinite(seconds) ? seconds : 0.0;
}

Moment FixedNow() {
    // Worked out in seconds and held to the range before it becomes nanoseconds.
    const double since = FixedSeconds() - g_atSeconds;
    const double before = std::chrono::duration<double>(kFirst - g_at).count();
    const double after = std::chrono::duration<double>(kLast - g_at).count();
    const double seconds = std::clamp(since, before, after);
    return Moved(g_at, std::chrono::duration_cast<Span>(std::chrono::duration<double>(seconds)));
}

}  // namespace

bool InRange(Moment moment) { return moment >= kFirst && moment <= kLast; }

std::optional<Moment> FromMilliseconds(std::int64_t millis) {
    using std::chrono::milliseconds;
    const std::int64_t first = std::chrono::duration_cast<milliseconds>(kEarliest.time_since_epoch()).count();
    const std::int64_t last = std::chrono::duration_cast<milliseconds>(kLatest.time_since_epoch()).count();
    if (millis < first || millis > last) return std::nullopt;
    return Moment(std::chrono::duration_cast<Span>(milliseconds(millis)));
}

Moment Now() {
    if (g_fixed) return FixedNow();
    return Moved(SystemNow(), g_realOffset);
}

int LocalMilliseconds() {
    // Time zones shift whole minutes, so the millisecond part is the same in local time.
    const auto since_epoch = Now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000);
}

void SetFixed(Moment start, double (*elapsed)()) {
    g_fixed = true;
    g_elapsed = elapsed;
    g_at = Clamp(start);
    g_atSeconds = 0.0;
}

void UseRealTime() {
    g_fixed = false;
    g_realOffset = {};
}

bool Set(Moment now) {
    if (!InRange(now)) return false;
    if (g_fixed) {
        g_at = now;
        g_atSeconds = FixedSeconds();
    } else {
        g_realOffset = now - SystemNow();  // both in the range: the difference fits
    }
    return true;
}

bool Advance(Span by) {
    const Moment now = Now();
    if (by > kLast - now || by < kFirst - now) return false;
    return Set(now + by);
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

UtcFields SplitUtc(Moment moment) {
    using namespace std::chrono;
    const sys_seconds whole = floor<seconds>(moment);
    const sys_days date_part = floor<days>(whole);
    const year_month_day date{date_part};
    const hh_mm_ss<seconds> time{whole - date_part};
    return {static_cast<int>(date.year()),          static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

std::optional<Moment> JoinUtc(const UtcFields& f, bool* outsideRange) {
    using namespace std::chrono;
    if (outsideRange) *outsideRange = false;
    // Counted in seconds, which hold every year that four digits can write, before any
    // nanoseconds are.
    if (f.year < 0 || f.year > 9999 || f.month < 0 || f.day < 0 || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59)
        return std::nullopt;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
    if (!date.ok()) return std::nullopt;
    const sys_seconds moment = sys_days(date) + hours(f.hour) + minutes(f.minute) + seconds(f.second);
    if (moment < kEarliest || moment > kLatest) {
        if (outsideRange) *outsideRange = true;
        return std::nullopt;
    }
    return Moment(moment);
}

std::optional<Moment> ParseUtc(std::string_view text, bool* outsideRange) {
    if (outsideRange) *outsideRange = false;
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const UtcFields fields{ReadDigits(text, 0, 4),   ReadDigits(text, 5, 2),  ReadDigits(text, 8, 2),
                           ReadDigits(text, 11, 2), ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)};
    return JoinUtc(fields, outsideRange);
}

std::string FormatUtc(Moment moment) {
    const UtcFields f = SplitUtc(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

namespace testing {

void SetSystemTime(std::optional<std::timespec> time) {
    g_systemTime = time;
    g_reportedSystemClock = false;
}

}  // namespace testing

}  // namespace engine::Clock
