/*
 * Text reaches the screen layout in two passes. ParseRichText decodes the UTF-8, lets a small tag
 * reader update the current style, and gathers the characters into runs of equal style.
 * TextLayout::Build then flattens those runs into one array of measured items, has BreakLines cut
 * it into index ranges, and places a glyph for each item with ink. Breaking, alignment and
 * placement share the same advances and kerning, so a change to one must be matched in the others
 * or lines will no longer fit or align. Nothing is kept between calls.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/ui/font.hpp"
#include "engine/ui/utf8.hpp"

namespace engine {

// ---------------------------------------------------------------- tags

namespace {

// The result is lower case, so the tag names, colour names and hex digits compared later need only
// their lower-case forms. An empty result makes Apply refuse the tag, which leaves it visible as
// text.
std::string Lower(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c > 0x7F) return {};  // tags are plain ASCII; anything else is not a tag
        out.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
    }
    return out;
}

// Accepts 3, 4, 6 or 8 digits after the #, lower case only because Lower has already run. Any
// other length or character gives no colour.
std::optional<Color> ParseHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        if (c >= '0' && c <= '9') digits[i] = c - '0';
        else if (c >= 'a' && c <= 'f') digits[i] = c - 'a' + 10;
        else return std::nullopt;
    }
    // Alpha stays 1 when the form has no alpha digits (3 or 6).
    float channels[4] = {1, 1, 1, 1};
    const bool shortForm = hex.size() <= 4;
    const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // A short digit stands for itself doubled, and 17 does that: f is 15 * 17 = 255, 8 is 8 *
        // 17 = 136. So #f80 equals #ff8800.
        const int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<Color> ParseColorValue(std::string_view value) {
    // The size check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (auto hex = ParseHex(value)) return hex;
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0}},        {"green", {0, 1, 0}},  {"blue", {0, 0, 1}},
        {"white", {1, 1, 1}},      {"black", {0, 0, 0}},  {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5f, 0}},  {"purple", {0.63f, 0.13f, 0.94f}}, {"grey", {0.5f, 0.5f, 0.5f}},
    };
    for (const Named& named : kNames)
        if (value == named.name) return named.color;
    return std::nullopt;
}

// Succeeds only if the whole text is a number, so "40abc" gives nothing instead of 40.
std::optional<float> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
#if defined(__cpp_lib_to_chars)
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
#else
    // A standard library without floating-point from_chars (Emscripten's): strtof in the C
    // locale, which the game never changes, refusing what from_chars would (a plus, spaces).
    if (text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // strtof needs a terminating zero, which a string_view into the middle of a tag does not have.
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
#endif
}

// With a base of 36, "70%" gives 25.2, "+10" gives 46, "-10" gives 26 and "40px" gives 40. A
// result below zero, such as "-40" (36 - 40 = -4), is refused and the tag stays visible.
std::optional<float> ParseSize(std::string_view value, float base) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.back() == '%') {
        auto percent = ParseNumber(value.substr(0, value.size() - 1));
        if (!percent || *percent < 0.0f) return std::nullopt;
        return base * *percent / 100.0f;
    }
    if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
    const bool relative = !value.empty() && (value[0] == '+' || value[0] == '-');
    // Only the plus is cut off, since ParseNumber refuses it. A minus stays, so the number is
    // negative and adding it to the base subtracts.
    auto number = ParseNumber(relative && value[0] == '+' ? value.substr(1) : value);
    if (!number) return std::nullopt;
    const float size = relative ? base + *number : *number;
    if (size < 0.0f) return std::nullopt;
    return size;
}

// Holds the style in force while the text is read. Colours and sizes have separate stacks and bold
// is a counter, so tags may overlap: in <color=red><size=40></color> the colour ends and the size
// goes on.
class RichTextReader {
public:
    RichTextReader(const TextStyle& base) : _base(base) {}

    // Applies a tag (the text between < and >); false when it is not one we know.
    bool Apply(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag[0] == '#') return Push(_colors, ParseHex(tag));
        if (tag.starts_with("color=")) return Push(_colors, ParseColorValue(tag.substr(6)));
        if (tag.starts_with("size=")) return Push(_sizes, ParseSize(tag.substr(5), _base.size));
        if (tag == "/color") return Pop(_colors);
        if (tag == "/size") return Pop(_sizes);
        if (tag == "b") return ++_bold, true;
        // Stops at zero, so a stray </b> cannot cancel a <b> that comes later.
        if (tag == "/b") return _bold = std::max(0, _bold - 1), true;
        return false;
    }

    TextStyle Current() const {
        TextStyle style = _base;
        // The stack keeps the tag's own alpha and the base alpha is multiplied in here, so nested
        // colours do not fade one another. A tag alpha of 0.5 on a base of 0.5 draws at 0.25.
        if (!_colors.empty()) style.color = _colors.back().WithAlpha(_colors.back().a * _base.color.a);
        if (!_sizes.empty()) style.size = _sizes.back();
        style.bold = _base.bold || _bold > 0;
        return style;
    }

private:
    // A value that did not parse leaves the stack as it was and returns false, which makes the
    // caller show the tag as text.
    template <class V> static bool Push(std::vector<V>& stack, std::optional<V> value) {
        if (!value) return false;
        stack.push_back(*value);
        return true;
    }
    // True even on an empty stack: the closing tag is still recognised, so it is dropped from the
    // text.
    template <class V> static bool Pop(std::vector<V>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }

    TextStyle _base;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    int _bold = 0;
};

// A run starts only when a character arrives in a new style. Tags around nothing, as in
// "a<b></b>c", therefore leave one run, and no run is empty.
void AppendChar(std::vector<TextRun>& runs, char32_t c, const TextStyle& style) {
    if (runs.empty() || !(runs.back().style == style)) runs.push_back({{}, style});
    runs.back().text.push_back(c);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
    const std::u32string chars = Utf8::Decode(text);
    std::vector<TextRun> runs;
    if (!richText) {
        if (!chars.empty()) runs.push_back({chars, base});
        return runs;
    }
    RichTextReader reader(base);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'<') {
            const std::size_t close = chars.find(U'>', i + 1);
            const std::size_t reopen = chars.find(U'<', i + 1);
            // A second < before the > means the first one opened no tag. In "1 < 2 <b>x" the first
            // < is kept as text and <b> is still read.
            if (close != std::u32string::npos && (reopen == std::u32string::npos || reopen > close)) {
                const std::string tag = Lower(std::u32string_view(chars).substr(i + 1, close - i - 1));
                if (reader.Apply(tag)) {
                    // The loop's own increment then steps past the >.
                    i = close;
                    continue;
                }
            }
        }
        AppendChar(runs, chars[i], reader.Current());
    }
    return runs;
}

// ---------------------------------------------------------------- layout

namespace {

// One character with its style and advance resolved. Lines are index ranges into a single array of
// these, so words and kerning can span runs.
struct Item {
    char32_t codepoint;
    const Font* font;
    float size;
    Color color;
    float advance;
    bool space;
    bool newline;
};

constexpr float kFitTolerance = 1e-3f;  // layout units a line may overhang from rounding

// These are the characters a line may break at. A no-break space (U+00A0) is not among them, so it
// holds its neighbours together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Pairs are kerned only within one face and size, since a kerning value belongs to a single font
// at a single size.
float KernBetween(const Item& a, const Item& b) {
    if (a.newline || a.font != b.font || a.size != b.size) return 0.0f;
    return a.font->Kerning(a.codepoint, b.codepoint, b.size);
}

// Pen width of items [begin, end), trailing spaces left out.
float Measure(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
    while (end > begin && items[end - 1].space) --end;
    float x = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) x += KernBetween(items[i - 1], items[i]);
        x += items[i].advance;
    }
    return x;
}

// The metric fields matter only when begin equals end, because such a line has no items to take
// its height from.
struct LineRange {
    std::size_t begin, end;  // items, newline excluded
    float metricSize;        // size for an empty line's metrics
    const Font* metricFont;
};

// Fills each line greedily, and goes back to the last space when a character does not fit. With
// width 50 and advances of 10, "abc defg" overflows at "e" (50 + 10): the line becomes "abc", and
// the next starts at "d" with x = 10 before "e" is added. Without wrap the width is ignored.
std::vector<LineRange> BreakLines(const std::vector<Item>& items, bool wrap, float width, float baseSize,
                                  const Font* baseFont) {
    std::vector<LineRange> lines;
    std::size_t begin = 0;
    float x = 0.0f;
    std::size_t lastSpace = std::string::npos;
    float emptySize = baseSize;
    const Font* emptyFont = baseFont;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.newline) {
            lines.push_back({begin, i, item.size, item.font});
            begin = i + 1;
            x = 0.0f;
            lastSpace = std::string::npos;
            emptySize = item.size;
            emptyFont = item.font;
            continue;
        }
        float kern = i > begin ? KernBetween(items[i - 1], item) : 0.0f;
        // Spaces do not trigger a wrap, so they may hang past the edge. Requiring i > begin gives
        // each line at least one item, so even a width of 0 makes progress, one character per
        // line.
        if (wrap && !item.space && i > begin && x + kern + item.advance > width + kFitTolerance) {
            std::size_t wordStart = i;
            // Something with width must precede the space. Otherwise an indented long word would
            // leave a blank line behind, so it is cut between characters instead.
            if (lastSpace != std::string::npos && lastSpace >= begin && Measure(items, begin, lastSpace) > 0.0f) {
                lines.push_back({begin, lastSpace, item.size, item.font});
                wordStart = lastSpace;
                while (wordStart < i && items[wordStart].space) ++wordStart;
            } else {
                lines.push_back({begin, i, item.size, item.font});
            }
            begin = wordStart;
            lastSpace = std::string::npos;
            // The part of the word already passed moves down to the new line, so its width is
            // measured again from the new start.
            x = Measure(items, begin, i);
            // The item may now be first on its line, where it has no left neighbour to kern
            // against.
            kern = i > begin ? KernBetween(items[i - 1], item) : 0.0f;
        }
        x += kern + item.advance;
        if (item.space) lastSpace = i;
    }
    lines.push_back({begin, items.size(), emptySize, emptyFont});  // a text ending in "\n" ends on an empty line
    return lines;
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    const Font* regular = settings.regular ? settings.regular : &Font::Regular();
    const Font* bold = settings.bold ? settings.bold : &Font::Bold();
    TextLayout layout;

    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const Font* font = run.style.bold ? bold : regular;
        for (char32_t c : run.text) {
            // Dropped so that "\r\n" counts as one line break.
            if (c == U'\r') continue;
            const bool newline = c == U'\n';
            const bool space = IsSpace(c);
            // A tab is as wide as four spaces, and the wide space U+3000 takes the width of an
            // ordinary one.
            const float advance = newline ? 0.0f : font->Advance(space ? U' ' : c, run.style.size) * (c == U'\t' ? 4.0f : 1.0f);
            items.push_back({c, font, run.style.size, run.style.color, advance, space, newline});
        }
    }
    // Leaves no lines and zero sizes, so callers must check before indexing. Past this point
    // runs.front() exists.
    if (items.empty()) return layout;

    const float baseSize = runs.front().style.size;
    const std::vector<LineRange> ranges = BreakLines(items, settings.wrap, settings.rect.size.x, baseSize, regular);

    // Vertical metrics per line: the tallest glyph decides.
    struct Metrics {
        float ascent, descent, gap;
    };
    std::vector<Metrics> metrics;
    float totalHeight = 0.0f;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const LineRange& range = ranges[k];
        Metrics m{0, 0, 0};
        if (range.begin == range.end) {
            m = {range.metricFont->Ascent(range.metricSize), range.metricFont->Descent(range.metricSize),
                 range.metricFont->LineGap(range.metricSize)};
        }
        // Spaces count too, so a line of spaces alone keeps its height. Ascent, descent and gap
        // are taken separately and may come from different items.
        for (std::size_t i = range.begin; i < range.end; ++i) {
            m.ascent = std::max(m.ascent, items[i].font->Ascent(items[i].size));
            m.descent = std::max(m.descent, items[i].font->Descent(items[i].size));
            m.gap = std::max(m.gap, items[i].font->LineGap(items[i].size));
        }
        metrics.push_back(m);
        // The gap lies between lines only, so the last line adds none. Two lines of ascent 30,
        // descent 10 and gap 4 are 84 high.
        totalHeight += m.ascent + m.descent + (k + 1 < ranges.size() ? m.gap : 0.0f);
    }

    const UiRect& rect = settings.rect;
    // Relies on TextAlignment listing its values row by row, three to a row: MiddleRight is 5,
    // giving column 2 and row 1. Reordering the enum would break this.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    float top = rect.Max().y;
    // y points up, so the block starts half its height above the middle: a height of 40 in a
    // rectangle from 0 to 100 starts at 70 and ends at 30.
    if (row == 1) top = rect.min.y + rect.size.y * 0.5f + totalHeight * 0.5f;
    if (row == 2) top = rect.min.y + totalHeight;

    float widest = 0.0f;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const LineRange& range = ranges[k];
        TextLine line;
        line.width = Measure(items, range.begin, range.end);
        line.ascent = metrics[k].ascent;
        line.descent = metrics[k].descent;
        line.baseline = top - line.ascent;
        line.left = rect.min.x;
        if (column == 1) line.left = rect.min.x + (rect.size.x - line.width) * 0.5f;
        if (column == 2) line.left = rect.Max().x - line.width;
        // Moves down to the top of the next line. From a top of 70 with ascent 30, descent 10 and
        // gap 4, the baseline is 40 and the next top 26.
        top = line.baseline - line.descent - metrics[k].gap;
        widest = std::max(widest, line.width);

        float pen = line.left;
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const Item& item = items[i];
            // Must match Measure step for step, as the line's left edge was worked out from that
            // width.
            if (i > range.begin) pen += KernBetween(items[i - 1], item);
            if (!item.space) {
                const GlyphBox box = item.font->Box(item.codepoint, item.size);
                if (!box.Empty()) {
                    PlacedGlyph glyph;
                    glyph.codepoint = item.codepoint;
                    glyph.font = item.font;
                    glyph.size = item.size;
                    glyph.color = item.color;
                    glyph.origin = {pen, line.baseline};
                    glyph.quad = {glyph.origin + box.min, box.max - box.min};
                    // Index into layout.lines, which gains one entry per range in the same order.
                    // TextLabel::EndOfText looks up the last glyph's line through it.
                    glyph.line = static_cast<int>(k);
                    layout.glyphs.push_back(glyph);
                }
            }
            pen += item.advance;
        }
        layout.lines.push_back(line);
    }
    layout.size = {widest, totalHeight};

    // Without wrapping the widest line is already the answer. With it, the items are broken again
    // at line breaks only, while the height stays that of the wrapped lines.
    float unwrapped = widest;
    if (settings.wrap) {
        unwrapped = 0.0f;
        for (const LineRange& range : BreakLines(items, false, 0.0f, baseSize, regular))
            unwrapped = std::max(unwrapped, Measure(items, range.begin, range.end));
    }
    layout.preferredSize = {unwrapped, totalHeight};
    return layout;
}

}  // namespace engine
