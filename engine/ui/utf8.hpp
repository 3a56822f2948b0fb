// UTF-8 helpers for texts shown and typed in the interface. Broken byte
// sequences decode as U+FFFD (the replacement character), one per bad byte,
// so a damaged text still shows and never stops the game.
#pragma once

#include <string>
#include <string_view>

namespace engine::Utf8 {

// The code points of a UTF-8 text.
std::u32string Decode(std::string_view text);
// The UTF-8 bytes of code points; invalid code points become U+FFFD.
std::string Encode(std::u32string_view codepoints);
// Appends one code point as UTF-8.
void Append(std::string& out, char32_t codepoint);
// The number of code points in a UTF-8 text.
std::size_t Length(std::string_view text);
// The number of 16-bit units the text takes in UTF-16: one per code point, two for
// those past U+FFFF (an emoji counts as two). Broken bytes count as U+FFFD, one each.
std::size_t Utf16Length(std::string_view text);
// The text without its last code point (empty stays empty).
std::string DropLast(std::string_view text);

}  // namespace engine::Utf8
