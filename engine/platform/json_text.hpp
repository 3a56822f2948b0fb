// The one way the game turns the text of a JSON file into a document. Every failure of
// the JSON library, whatever its kind (a syntax error, a number too large for a double,
// bytes that are not UTF-8, nesting too deep to walk safely), comes back as one message
// with the line and column where the text went wrong; nothing throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nested deeper than this are refused: the loaders walk documents
// recursively, and no file of the game comes near it.
constexpr std::size_t kMaxJsonDepth = 1024;

// The document in text, or nothing with *error set to "not valid JSON at line L, column C:
// what" (line and column count from 1).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error);
// The same, keeping the order of each object's keys (for tools that write files back).
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string* error);

// The text with each control character written the way a JSON string writes it ("\n",
// "\u001b"; DEL as "\u007f"): a refusal that quotes a key or a name read from a file stays
// one line, whatever the file held.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace engine
