// Headless play scripts (--script FILE): any text, through the parser the game runs them
// with. A bad script is refused with one line naming its line; a script taken holds only
// commands inside the limits the parser promises.
#include <cmath>
#include <string>

#include "engine/app/play_script.hpp"
#include "fuzz/fuzz_check.hpp"

using engine::ScriptCommand;

namespace {

void ExpectWithinLimits(const ScriptCommand& c) {
    fuzz::Expect(c.seconds >= 0.0 && c.seconds <= engine::kLongestScriptWait, "no command waits past the limit");
    fuzz::Expect(c.frames >= 0 && c.frames <= engine::kMostScriptFrames, "no command runs past the frame limit");
    for (float v : {c.x0, c.y0, c.x1, c.y1}) fuzz::Expect(std::isfinite(v), "every screen point is a real point");
    const auto farthest = std::chrono::hours(24 * engine::kFarthestClockDays);
    fuzz::Expect(c.clockBy >= -farthest && c.clockBy <= farthest, "no clock move goes past the limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    std::string error;
    const std::optional<engine::PlayScript> script = engine::PlayScript::Parse(text, "fuzz.play", error);
    if (!script) {
        fuzz::Expect(error.rfind("fuzz.play:", 0) == 0 && fuzz::OneLine(error),
                     "a refused script gives one line naming the file", error);
        return 0;
    }
    for (const ScriptCommand& command : script->commands) ExpectWithinLimits(command);
    return 0;
}
