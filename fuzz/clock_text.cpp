// A UTC time as --clock and the play scripts' `clock` take it: any text, through the one
// parser. A time it takes is exactly the form it is written back in.
#include <string>

#include "engine/platform/clock.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto moment = engine::Clock::ParseUtc(text);
    if (moment)
        fuzz::Expect(engine::Clock::FormatUtc(*moment) == text, "a time taken is written back the same",
                     engine::Clock::FormatUtc(*moment));
    return 0;
}
