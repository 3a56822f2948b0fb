/*
 * Reads the layer-name file and registers each name under its number with SetName. The text is
 * read within kAssetLimits, parsed, checked for shape and then applied entry by entry. The first
 * problem is logged with the file's path and ends the load with false.
 */
#include "engine/data/layer_names.hpp"


#include <nlohmann/json.hpp>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"

namespace engine::Layers {

bool LoadNames(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text = ReadFileText(file, kAssetLimits, &why);
    if (!text) {
        Log::Error(file.string() + ": can't open the layer names (" + why + ")");
        return false;
    }
    const std::optional<nlohmann::json> parsed = ParseJson(*text, &why);
    if (!parsed) {
        Log::Error(file.string() + ": " + why);
        return false;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        Log::Error(file.string() + ": expected {\"layers\": {name: number}}");
        return false;
    }
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
            Log::Error(file.string() + ": layer \"" + it.key() + "\" needs a number 0..31");
            return false;
        }
        // Names are set while the walk goes on, so entries before a bad one stay set even though
        // the load returns false.
        SetName(it->get<int>(), it.key());
    }
    return true;
}

}  // namespace engine::Layers
