/*
 * Converts between UTF-8 bytes and code points. Decode, Length, Utf16Length and DropLast all step
 * through text with Next, so they agree on where code points begin, even in broken text; Encode
 * builds on Append.
 */
#include "engine/ui/utf8.hpp"

namespace engine::Utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[i] and moves i past it.
char32_t Next(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80 would
    // decode to 0, below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // For a two-byte lead at index 0 of a one-byte text, 0 + 1 >= 1, so the missing byte is never
    // read.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut short
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead is skipped; the bytes after it are tried again, so a valid character
            // behind a broken lead survives.
            ++i;
            return kReplacement;
        }
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}
}  // namespace

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // No code point takes less than one byte, so this is always enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits go in the lead, the low six in the next byte.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints) Append(out, cp);
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) Next(text, i);
    return count;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (char32_t cp : Decode(text)) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

std::string DropLast(std::string_view text) {
    std::size_t i = 0, last = 0;
    while (i < text.size()) {
        // Remembers where the latest code point starts; the cut falls there, never inside a
        // character.
        last = i;
        Next(text, i);
    }
    return std::string(text.substr(0, last));
}

}  // namespace engine::Utf8
