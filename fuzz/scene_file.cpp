// Scene and template files (--scene FILE, assets/scenes, assets/resources): any text,
// parsed and read into a fresh world set up as the game's, with the game's components.
// A bad file is refused with one error line, and nothing of it stays in the world.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/game_world.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/json_text.hpp"
#include "fuzz/fuzz_check.hpp"
#include "game/game_setup.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);  // a refused template named by the input logs its error
    game::RegisterGameComponents();
    fuzz::Expect(game::ReadGameLayerNames(), "the game's layer names are read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<nlohmann::json> document = engine::ParseJson(fuzz::Text(data, size), &error);
    if (!document) {
        fuzz::Expect(!error.empty() && fuzz::OneLine(error), "text that is not JSON is refused with one line", error);
        return 0;
    }
    engine::World world;
    engine::SetUpGameWorld(world);
    const engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, *document, "fuzz.json");
    if (!loaded.Ok()) {
        fuzz::Expect(loaded.roots.empty() && fuzz::OneLine(loaded.error), "a refused file gives one error line",
                     loaded.error);
        // Nothing of a refused file stays behind, so reading it again meets the same world.
        const engine::FileLoadResult again = engine::LoadDocumentAsTemplates(world, *document, "fuzz.json");
        fuzz::Expect(again.error == loaded.error, "a refused file is refused the same way again",
                     loaded.error + " | " + again.error);
    }
    return 0;
}
