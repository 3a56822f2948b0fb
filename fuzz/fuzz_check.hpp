// What every fuzz target shares: the entry points libFuzzer calls, the input as text, and a
// check that stops the run on a broken promise of the code under test (the sanitizers
// catch the rest: reads out of bounds, leaks, undefined behaviour).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with the promise that did not hold (and what was seen instead, when given), so
// libFuzzer keeps the input as a crash.
inline void Expect(bool holds, const char* promise, std::string_view seen = {}) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    if (!seen.empty()) std::fprintf(stderr, "seen: %.*s\n", static_cast<int>(seen.size()), seen.data());
    std::abort();
}

// True when text is one line: a refusal is one error line, whatever the file held.
inline bool OneLine(std::string_view text) { return text.find_first_of("\n\r") == std::string_view::npos; }

// The game's clock counts nanoseconds in 64 bits, so it holds the years 1678 to 2261 whole;
// Clock::JoinUtc still takes any year from 0 to 9999, and a date outside those overflows
// the count (the inputs of FUZZ_PENDING in fuzz/CMakeLists.txt). Until JoinUtc refuses them,
// the fuzzing runs (fuzz.NAME.run, which set BOBBIN_FUZZ_SKIP_CLOCK_ENDS) leave out inputs
// with such a date, so that each run goes on looking for other faults instead of finding
// that one again; replayed inputs are never left out.
constexpr int kFirstClockYear = 1678;
constexpr int kLastClockYear = 2261;

inline bool SkippingClockEnds() {
    static const bool skipping = std::getenv("BOBBIN_FUZZ_SKIP_CLOCK_ENDS") != nullptr;
    return skipping;
}

// True when text[at, at + 4) are the digits of a year the clock cannot hold, and the run
// leaves those out.
inline bool YearPastTheClock(std::string_view text, std::size_t at) {
    if (!SkippingClockEnds() || at + 4 > text.size()) return false;
    int year = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        year = year * 10 + (text[i] - '0');
    }
    return year < kFirstClockYear || year > kLastClockYear;
}

// True when text holds a date written year first ("2026-12-24") of a year the clock cannot
// hold, and the run leaves those out.
inline bool HoldsADatePastTheClock(std::string_view text) {
    for (std::size_t i = 0; i + 10 <= text.size(); ++i)
        if (text[i + 4] == '-' && text[i + 7] == '-' && YearPastTheClock(text, i)) return true;
    return false;
}

}  // namespace fuzz
