// The settings file, prefs.json: any text, read as Preferences::Load reads the file. A
// damaged text is refused with one line saying why and leaves the store as it was.
#include "engine/platform/preferences.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Preferences prefs("/nonexistent/bobbin-fuzz");  // LoadText never goes to the disk
    prefs.SetInt("Before", 7);
    const std::optional<std::string> damage = prefs.LoadText(fuzz::Text(data, size));
    if (!damage) return 0;
    fuzz::Expect(!damage->empty() && fuzz::OneLine(*damage), "a damaged text is refused with one line", *damage);
    fuzz::Expect(prefs.GetInt("Before") == 7, "a damaged text leaves the store as it was");
    return 0;
}
