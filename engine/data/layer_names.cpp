/*
 * Reads layer names from a JSON file and hands each name with its number to SetName, logging the
 * first problem and returning false.
 */
#include "engine/data/layer_names.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"

namespace engine::Layers {

bool LoadNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error(file.string() + ": can't open the layer names");
        return false;
    }
    // The false turns off exceptions, so bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        Log::Error(file.string() + ": expected {\"layers\": {name: number}}");
        return false;
    }
    // Names are set one by one, so those before a bad entry stay set.
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
            Log::Error(file.string() + ": layer \"" + it.key() + "\" needs a number 0..31");
            return false;
        }
        SetName(it->get<int>(), it.key());
    }
    return true;
}

}  // namespace engine::Layers
