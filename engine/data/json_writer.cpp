/*
 * Writes JSON text recursively with two spaces per level: filled objects break over lines, a list
 * stays on one line when it is short and holds only plain values, and single values go to the
 * library's own dump. FormatJson starts at level 0 and ends the text with a newline.
 */
#include "engine/data/json_writer.hpp"

namespace engine {

namespace {

bool IsFlat(const nlohmann::ordered_json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (item.is_structured()) return false;
    // Measured without the spaces that Write adds after commas, so a finished line can run past
    // 100.
    return value.dump().size() <= 100;
}

void Write(const nlohmann::ordered_json& value, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            out += inner + nlohmann::ordered_json(it.key()).dump() + ": ";
            Write(it.value(), indent + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += inner;
            Write(value[i], indent + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else if (value.is_array()) {
        // An empty list comes here too and gives "[]"; an empty object goes to dump as "{}".
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
        out += "]";
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string FormatJson(const nlohmann::ordered_json& value) {
    std::string out;
    Write(value, 0, out);
    out += "\n";
    return out;
}

}  // namespace engine
