// Writes scene and template files the way people write them: objects one key a
// line, short lists of numbers or texts on one line, key order kept.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

std::string FormatJson(const nlohmann::ordered_json& value);

}  // namespace engine
