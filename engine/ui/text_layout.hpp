// Text layout: rich-text tags read into runs of one style, then runs laid out
// into lines of positioned glyphs inside a rectangle, with the real metrics
// and kerning of the font.
//
// Tags (names ignore case; anything else between < and > is shown as text):
//   <#rgb> <#rgba> <#rrggbb> <#rrggbbaa>   colour until </color>
//   <color=#rrggbb> <color="#rrggbb"> <color=red>   the same (red, green, blue, white, black, yellow,
//                                           orange, purple, grey)
//   <size=70%>   70% of the label's font size until </size>
//   <size=40>    40 units (also "40px"); <size=+10> / <size=-10> the label's size plus or minus 10
//   <b> ... </b> the bold face
// A tag's colour replaces the label's red, green and blue; its alpha is
// multiplied by the label's alpha, so fading a label fades its coloured words
// too. Percent and relative sizes are of the label's own size, not of the
// enclosing tag. Tags left open run to the end of the text; a closing tag
// with nothing to close is dropped; a "<" with no ">" after it is text.
//
// Layout: "\n" breaks the line; with wrapping on, lines break at spaces so
// that they fit the rectangle's width (a word longer than the width is cut
// between characters), and the spaces at a wrap are dropped. Spaces at the
// end of a line do not count for its width or alignment. Text that does not
// fit the rectangle's height overflows it, following the vertical alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Font;

enum class TextAlignment {
    TopLeft, TopCenter, TopRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottomCenter, BottomRight,
};

struct TextStyle {
    float size = 36.0f;              // em size, the label's units
    Color color = Color::White();
    bool bold = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Characters of one style.
struct TextRun {
    std::u32string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Reads the tags of a UTF-8 text into runs, starting from the label's style; without richText
// the whole text is one run, tags and all.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText = true);

// One glyph with ink, placed in the layout's space (y up).
struct PlacedGlyph {
    char32_t codepoint = 0;
    const Font* font = nullptr;  // the face to rasterise it with
    float size = 0.0f;           // em size, layout units
    Color color;                 // the run's colour (canvas-group alpha not included)
    glm::vec2 origin{0.0f};      // the pen on the baseline
    UiRect quad;                 // the ink box
    int line = 0;
};

struct TextLine {
    float width = 0.0f;     // from the first glyph's pen to the last glyph's advance, trailing spaces left out
    float baseline = 0.0f;  // y of the baseline
    float left = 0.0f;      // x of the first pen after alignment
    float ascent = 0.0f;    // tallest ascent on the line
    float descent = 0.0f;   // deepest descent on the line (positive)
};

struct TextLayoutSettings {
    UiRect rect;                                   // where the text goes (layout units)
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;                              // break lines to fit rect's width
    const Font* regular = nullptr;                 // null: Font::Regular()
    const Font* bold = nullptr;                    // null: Font::Bold()
};

class TextLayout {
public:
    // Lays out runs in a rectangle.
    static TextLayout Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

    std::vector<PlacedGlyph> glyphs;  // glyphs with ink (spaces and control characters have none)
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};           // as laid out: the widest line and the height of all lines
    glm::vec2 preferredSize{0.0f};  // the widest line without wrapping, and the height as laid out
};

}  // namespace engine
