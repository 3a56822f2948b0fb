#include "engine/core/layers.hpp"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine::Layers {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<std::size_t>(layer)];
}

void SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

bool LoadNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error(file.string() + ": can't open the layer names");
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        Log::Error(file.string() + ": expected {\"layers\": {name: number}}");
        return false;
    }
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
