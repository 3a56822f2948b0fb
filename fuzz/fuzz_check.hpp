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

}  // namespace fuzz
