// Text layout: the tag reader, and lines laid out with DejaVu Sans's real
// metrics (advances, kerning, ascent and descent).
#include "engine/ui/text_layout.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/utf8.hpp"

using namespace engine;

namespace {

// ---------------------------------------------------------------- tags

const TextStyle kBase{50.0f, Color::White(), false};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Builds an expected run. The defaults repeat kBase, so a case names only what its tags change.
TextRun Run(const char* text, float size = 50.0f, Color color = Color::White(), bool bold = false) {
    return {Utf8::Decode(text), {size, color, bold}};
}

struct TagCase {
    const char* what;
    const char* text;
    std::vector<TextRun> runs;
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

// The number of runs is asserted first because the loop indexes the expected runs with the same i.
// Texts are compared as UTF-8, so a failure prints readable strings.
TEST_P(RichTextTags, ReadIntoRuns) {
    const TagCase& c = GetParam();
    const std::vector<TextRun> runs = ParseRichText(c.text, kBase);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(Utf8::Encode(runs[i].text), Utf8::Encode(c.runs[i].text)) << c.what << ", run " << i;
        EXPECT_FLOAT_EQ(runs[i].style.size, c.runs[i].style.size) << c.what << ", run " << i;
        EXPECT_EQ(runs[i].style.color, c.runs[i].style.color) << c.what << ", run " << i;
        EXPECT_EQ(runs[i].style.bold, c.runs[i].style.bold) << c.what << ", run " << i;
    }
}

// Sizes work from the base of 50: 70% is 35, +10 is 60, and a 50% inside another 50% is still 25,
// not 12.5. Alpha 80 in hex is 128 / 255. A tag that can't be read, such as one with five colour
// digits, stays in the text as written. Neighbouring pieces of equal style form one run, so
// "a</color>b</size>" gives a single "ab" once the stray closing tags are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTags,
    ::testing::Values(
        TagCase{"plain text", "LEVEL 7", {Run("LEVEL 7")}},
        TagCase{"short colour tag", "<#ff0000>red</color> plain", {Run("red", 50, kRed), Run(" plain")}},
        TagCase{"colour with alpha", "<#00ff0080>half", {Run("half", 50, {0, 1, 0, 128.0f / 255.0f})}},
        TagCase{"three-digit colour", "<#F00>x", {Run("x", 50, kRed)}},
        TagCase{"color= form", "<color=#0000ff>b</color>", {Run("b", 50, kBlue)}},
        TagCase{"quoted color= form", "<color=\"#0000ff\">b", {Run("b", 50, kBlue)}},
        TagCase{"named colour, any case", "<COLOR=Red>r</Color>", {Run("r", 50, kRed)}},
        TagCase{"percent size", "<size=70%>small</size>n", {Run("small", 35), Run("n")}},
        TagCase{"absolute size", "<size=20>a", {Run("a", 20)}},
        TagCase{"absolute size in px", "<size=20px>a", {Run("a", 20)}},
        TagCase{"relative sizes", "<size=+10>a</size><size=-10>b", {Run("a", 60), Run("b", 40)}},
        TagCase{"nesting", "<#ff0000>a<size=50%>b</size>c</color>d",
                {Run("a", 50, kRed), Run("b", 25, kRed), Run("c", 50, kRed), Run("d")}},
        TagCase{"percent of the label's size, not the enclosing tag's", "<size=50%><size=50%>x", {Run("x", 25)}},
        TagCase{"closing restores the enclosing colour", "<#ff0000>a<#0000ff>b</color>c",
                {Run("a", 50, kRed), Run("b", 50, kBlue), Run("c", 50, kRed)}},
        TagCase{"bold", "<b>B</b>n", {Run("B", 50, Color::White(), true), Run("n")}},
        TagCase{"unknown tags are text", "<i>x</i>", {Run("<i>x</i>")}},
        TagCase{"a tag left open runs to the end", "<#ff0000>to the end", {Run("to the end", 50, kRed)}},
        TagCase{"no closing bracket", "a <#ff0000 b", {Run("a <#ff0000 b")}},
        TagCase{"a bracket inside a tag", "<<#ff0000>x", {Run("<"), Run("x", 50, kRed)}},
        TagCase{"bad values are text", "<size=big>x<#12345>y", {Run("<size=big>x<#12345>y")}},
        TagCase{"a close with nothing open is dropped", "a</color>b</size>", {Run("ab")}},
        TagCase{"an empty tag is text", "a<>b", {Run("a<>b")}}));

// A tag colour without alpha replaces red, green and blue but keeps the label's 0.5. The cases
// above can't show this, since kBase is opaque.
TEST(RichTextTags, TagColoursKeepTheLabelsFade) {
    const std::vector<TextRun> runs = ParseRichText("<#ff0000>x", {50, Color(1, 1, 1, 0.5f), false});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.color, Color(1, 0, 0, 0.5f));
}

// The third argument turns tag reading off, so the whole input comes back as one run in the base
// style.
TEST(RichTextTags, WithoutRichTextTagsAreText) {
    const std::vector<TextRun> runs = ParseRichText("<#ff0000>x", kBase, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Utf8::Encode(runs[0].text), "<#ff0000>x");
}

// ---------------------------------------------------------------- layout

const Font& Regular() { return Font::Regular(); }
// Font units become layout units as units / kEm * size: an advance of 1401 at size 100 is about
// 68.4.
constexpr float kEm = 2048.0f;  // DejaVu Sans's units per em

// Lays out text in one white base style with the default fonts. Tags are still read, so a test can
// mix sizes, colours and bold through the text itself.
TextLayout Lay(const char* text, UiRect rect, TextAlignment alignment = TextAlignment::TopLeft, bool wrap = true,
               float size = 100.0f) {
    TextLayoutSettings settings;
    settings.rect = rect;
    settings.alignment = alignment;
    settings.wrap = wrap;
    return TextLayout::Build(ParseRichText(text, {size, Color::White(), false}), settings);
}

// Rebuilds each line from its glyphs. Spaces have no glyph, so "Tap to" reads back as "Tapto". The
// vector is sized from the lines, not the glyphs, so a line without glyphs still gets an empty
// string.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> lines(layout.lines.size());
    for (const PlacedGlyph& glyph : layout.glyphs) Utf8::Append(lines[static_cast<std::size_t>(glyph.line)], glyph.codepoint);
    return lines;
}

TEST(TextLayout, UsesTheFontsRealAdvancesAndKerning) {
    // The expected widths below are the font's own advances, so without the font there is nothing
    // worth comparing.
    ASSERT_TRUE(Regular().Loaded());
    // L E V E L space 7 in DejaVu Sans: 1141 + 1294 + 1401 + 1294 + 1141 + 651 + 1303 units, no kerning pairs.
    const TextLayout level = Lay("LEVEL 7", {{0, 0}, {2000, 200}}, TextAlignment::TopLeft, false);
    // The seven advances add up to 8225 units, about 401.6 at size 100. The space counts in the
    // width although it places no glyph.
    EXPECT_NEAR(level.size.x, 8225.0f / kEm * 100.0f, 1e-3f);
    EXPECT_EQ(level.glyphs.size(), 6u) << "the space has no ink";
    // A and V kern together by -131 units.
    const TextLayout av = Lay("AV", {{0, 0}, {2000, 200}}, TextAlignment::TopLeft, false);
    EXPECT_NEAR(av.size.x, (1401.0f + 1401.0f - 131.0f) / kEm * 100.0f, 1e-3f);
    ASSERT_EQ(av.glyphs.size(), 2u);
    // Kerning pulls the V itself back: it starts at 1401 - 131 = 1270 units, about 62.0, not at
    // the A's full advance of 68.4.
    EXPECT_NEAR(av.glyphs[1].origin.x, (1401.0f - 131.0f) / kEm * 100.0f, 1e-3f);
}

TEST(TextLayout, WrapsAtSpacesToFitTheWidth) {
    // Both widths are measured in a rectangle wide enough not to wrap. The asserts then make sure
    // that 400 lies between them, so that the wrap must fall after "to".
    const float tapTo = Lay("Tap to", {{0, 0}, {5000, 500}}).size.x;
    const float whole = Lay("Tap to Start", {{0, 0}, {5000, 500}}).size.x;
    ASSERT_LT(tapTo, 400.0f);
    ASSERT_GT(whole, 400.0f);

    const TextLayout wrapped = Lay("Tap to Start", {{0, 0}, {400, 500}});
    EXPECT_EQ(LineTexts(wrapped), (std::vector<std::string>{"Tapto", "Start"}));
    EXPECT_NEAR(wrapped.lines[0].width, tapTo, 1e-3f) << "the space at the wrap is dropped";
    // The first baseline is the higher one because y points up, so the difference is positive.
    EXPECT_NEAR(wrapped.lines[0].baseline - wrapped.lines[1].baseline, Regular().LineHeight(100), 1e-3f);
    EXPECT_NEAR(wrapped.size.y, 2 * Regular().LineHeight(100), 1e-3f);
    EXPECT_NEAR(wrapped.preferredSize.x, whole, 1e-3f) << "the preferred width is the unwrapped one";

    // The extra 0.01 leaves room for float rounding in the summed advances.
    EXPECT_EQ(Lay("Tap to Start", {{0, 0}, {whole + 0.01f, 500}}).lines.size(), 1u) << "fits exactly";
    EXPECT_EQ(Lay("Tap to Start", {{0, 0}, {400, 500}}, TextAlignment::TopLeft, false).lines.size(), 1u)
        << "without wrapping the line overflows";
}

// There is no space to wrap at, so the word itself is split. Joining the lines shows that no
// character is lost or doubled at a break, and each piece has to fit within the 200 units.
TEST(TextLayout, AWordLongerThanTheWidthBreaksBetweenCharacters) {
    const TextLayout layout = Lay("Bobbin", {{0, 0}, {200, 500}});
    ASSERT_GE(layout.lines.size(), 2u);
    std::string joined;
    for (const std::string& line : LineTexts(layout)) joined += line;
    EXPECT_EQ(joined, "Bobbin");
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 200.0f);
}

// The first line is as tall as its 200-size A, although the line break after it is back at size
// 100. The second baseline then lies one descent of the large line plus one ascent of the small
// one lower, with descent counted as a positive distance. The empty last line still adds a full
// line height at size 100.
TEST(TextLayout, LineBreaksAndMixedSizesStackByTheTallestGlyph) {
    const TextLayout layout = Lay("<size=200%>A</size>\nB\n", {{0, 0}, {1000, 1000}});
    ASSERT_EQ(layout.lines.size(), 3u) << "a text ending in a line break ends on an empty line";
    const Font& font = Regular();
    EXPECT_NEAR(layout.lines[0].baseline, 1000 - font.Ascent(200), 1e-3f);
    EXPECT_NEAR(layout.lines[1].baseline, layout.lines[0].baseline - font.Descent(200) - font.Ascent(100), 1e-3f);
    EXPECT_NEAR(layout.size.y, font.LineHeight(200) + 2 * font.LineHeight(100), 1e-3f);
}

struct AlignCase {
    TextAlignment alignment;
    float left;      // of the line, as a fraction of the free width
    float baseline;  // 0 top, 0.5 middle, 1 bottom placement of the line box
};

class TextAlignmentOffsets : public ::testing::TestWithParam<AlignCase> {};

// The rectangle is centred on the origin, so its minimum is not zero and a layout that left it out
// would miss every expected position. Wrapping is off, which keeps the text on one line.
TEST_P(TextAlignmentOffsets, PlaceTheLineInsideTheRectangle) {
    const AlignCase& c = GetParam();
    const UiRect rect{{-500, -250}, {1000, 500}};
    const TextLayout layout = Lay("LEVEL 7", rect, c.alignment, false);
    ASSERT_EQ(layout.lines.size(), 1u);
    const float width = layout.lines[0].width;
    const float lineHeight = Regular().LineHeight(100);
    // Finds the top edge of the line box by moving down from the rectangle's top by a share of the
    // free height. At 0 the box touches the top, and at 1 its lower edge rests on the rectangle's
    // bottom.
    const float top = rect.Max().y - (rect.size.y - lineHeight) * c.baseline;
    // "LEVEL 7" is about 401.6 wide, so the free width is about 598.4 and a centred line starts
    // near -500 + 299.2 = -200.8.
    EXPECT_NEAR(layout.lines[0].left, rect.min.x + (rect.size.x - width) * c.left, 1e-3f);
    EXPECT_NEAR(layout.lines[0].baseline, top - Regular().Ascent(100), 1e-3f);
    EXPECT_NEAR(layout.glyphs[0].origin.x, layout.lines[0].left, 1e-3f);
}

// Each horizontal and each vertical placement appears twice, paired with different partners, so a
// mix-up of the two axes shows.
INSTANTIATE_TEST_SUITE_P(Grid, TextAlignmentOffsets,
                         ::testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0},
                                           AlignCase{TextAlignment::TopRight, 1, 0},
                                           AlignCase{TextAlignment::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAlignment::MiddleLeft, 0, 0.5f},
                                           AlignCase{TextAlignment::BottomCenter, 0.5f, 1},
                                           AlignCase{TextAlignment::BottomRight, 1, 1}));

// Counting the three spaces of 651 units each would widen the line by about 95.4 and move its
// start some 47.7 to the left.
TEST(TextLayout, TrailingSpacesDoNotShiftACentredLine) {
    const UiRect rect{{0, 0}, {1000, 200}};
    EXPECT_NEAR(Lay("Hi   ", rect, TextAlignment::MiddleCenter).lines[0].left,
                Lay("Hi", rect, TextAlignment::MiddleCenter).lines[0].left, 1e-3f);
}

// One line with three runs, so the style has to travel with each glyph and not with the line.
TEST(TextLayout, EachGlyphCarriesItsRunsColourSizeAndFace) {
    const TextLayout layout = Lay("<#ff0000>A</color><size=50%>B</size><b>C</b>", {{0, 0}, {1000, 200}});
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].color, kRed);
    EXPECT_EQ(layout.glyphs[1].color, Color::White());
    EXPECT_FLOAT_EQ(layout.glyphs[1].size, 50.0f);
    EXPECT_NEAR(layout.glyphs[1].origin.x, 1401.0f / kEm * 100.0f, 1e-3f) << "no kerning across sizes";
    // Faces are compared by address, which relies on Regular() and Bold() returning the same
    // object on every call.
    EXPECT_EQ(layout.glyphs[0].font, &Font::Regular());
    EXPECT_EQ(layout.glyphs[2].font, &Font::Bold());
    const GlyphBox box = Regular().Box(U'A', 100);
    // The glyph's box is measured from the baseline, so the quad's lower edge is the baseline plus
    // the box's lower bound.
    EXPECT_NEAR(layout.glyphs[0].quad.min.y, layout.lines[0].baseline + box.min.y, 1e-3f);
    EXPECT_NEAR(layout.glyphs[0].quad.size.y, box.max.y - box.min.y, 1e-3f);
}

// Unlike a text that ends in a line break, which keeps an empty last line, an empty text has no
// line and no height at all.
TEST(TextLayout, AnEmptyTextHasNoLines) {
    const TextLayout layout = Lay("", {{0, 0}, {100, 100}});
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.size, glm::vec2(0));
}

TEST(TextLayout, AMissingFontLaysOutEmptyGlyphsAfterOneErrorLine) {
    // The capture has to exist before the load, or the error line would be missed.
    LogCapture log;
    Font missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/Missing.ttf"));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("/nonexistent/Missing.ttf"), std::string::npos);

    TextLayoutSettings settings;
    settings.rect = {{0, 0}, {300, 300}};
    // Both faces point at the unloaded font, so no run can fall back to a real one. The font is
    // only pointed to and has to stay alive through Build.
    settings.regular = settings.bold = &missing;
    const TextLayout layout = TextLayout::Build(ParseRichText("LEVEL 7\nTap to Start", kBase), settings);
    EXPECT_TRUE(layout.glyphs.empty());
    // Glyphs without a font have no width, so nothing wraps at 300 and only the line break splits
    // the text.
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.size.x, 0.0f);
    EXPECT_GT(layout.size.y, 0.0f) << "lines still stack";
    // The count is taken again after Build: the load's one error must remain the only one, however
    // many glyphs are missing.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "laying out says nothing more";
}

}  // namespace
