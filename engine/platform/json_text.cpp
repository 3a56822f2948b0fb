#include "engine/platform/json_text.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// The library's DOM builder, stopped at the first fault with its place kept.
template <class Document>
class FaultKeepingBuilder : public nlohmann::detail::json_sax_dom_parser<Document> {
    using Base = nlohmann::detail::json_sax_dom_parser<Document>;

public:
    explicit FaultKeepingBuilder(Document& document) : Base(document, /*allow_exceptions=*/false) {}

    template <class Exception> bool parse_error(std::size_t position, const std::string&, const Exception& fault) {
        Record(position, fault.what());
        return false;
    }

    void Record(std::size_t position, std::string what) {
        if (Failed()) return;
        _position = position;
        _what = std::move(what);
    }

    bool Failed() const { return !_what.empty(); }
    std::size_t Position() const { return _position; }  // characters read, the faulty one included
    const std::string& What() const { return _what; }

private:
    std::size_t _position = 0;
    std::string _what;
};

// The offset of the first bracket that opens deeper than kMaxJsonDepth outside strings, if
// any: the loaders walk documents recursively, so a hostile file must not nest for ever.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's message without its "[json.exception.kind.N] " tag and without the
// place it writes itself (ours counts the same way for every kind of fault).
std::string Reason(std::string what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

// Line and column of the character at offset (both from 1).
std::string Place(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class Document> std::optional<Document> Parse(std::string_view text, std::string* error) {
    // Text nested too deep is parsed up to the bracket too many, so a fault before it is
    // still the one reported.
    const std::optional<std::size_t> tooDeep = TooDeepAt(text);
    const std::string_view parsed = tooDeep ? text.substr(0, *tooDeep) : text;
    Document document;
    FaultKeepingBuilder<Document> builder(document);
    bool ok = false;
    try {
        ok = Document::sax_parse(parsed.begin(), parsed.end(), &builder);
    } catch (const nlohmann::json::exception& fault) {
        // The builder throws for sizes it cannot hold, whatever it was asked.
        builder.Record(parsed.size(), fault.what());
    } catch (const std::bad_alloc&) {
        builder.Record(parsed.size(), "too large to hold in memory");
    }
    if (ok && !builder.Failed() && !tooDeep) return document;
    if (error) {
        std::size_t offset = builder.Position() > 0 ? builder.Position() - 1 : 0;
        std::string reason = builder.Failed() ? Reason(builder.What()) : "unexpected end";
        if (tooDeep && (!builder.Failed() || offset >= parsed.size())) {
            offset = *tooDeep;
            reason = "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep";
        }
        *error = "not valid JSON at " + Place(text, offset) + ": " + reason;
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
    return Parse<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string* error) {
    return Parse<nlohmann::ordered_json>(text, error);
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
            continue;
        }
        switch (c) {
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            case '\b': escaped += "\\b"; break;
            case '\f': escaped += "\\f"; break;
            default: {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(byte));
                escaped += code;
            }
        }
    }
    return escaped;
}

}  // namespace engine
