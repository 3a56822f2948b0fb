// Font: a TrueType font read once from a file, with the metrics the text
// layout needs and glyph rasterisation for the renderer. Sizes are em sizes
// in the caller's units (a label's fontSize in canvas units, or pixels when
// rasterising): DejaVu Sans at size 100 has an ascent of about 93 and a line
// height of about 116. Heights are y-up from the baseline.
//
// A font whose file is missing or broken says so in one error line and then
// answers every question with empty glyphs (no width, no ink) and plain
// vertical metrics, so texts still lay out and the game goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The coverage bitmap of one glyph, 8 bits per pixel, rows from the top.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    glm::ivec2 offset{0};          // from the pen on the baseline to the bitmap's top-left pixel (y down)
    float advance = 0.0f;          // pen movement after the glyph, pixels
    std::vector<std::uint8_t> pixels;  // width * height, 0 transparent .. 255 covered
};

// A glyph's ink box relative to the pen on the baseline (y up), in size units.
struct GlyphBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans and DejaVu Sans Bold, loaded on first use (from fonts-dejavu-core).
    static Font& Regular();
    static Font& Bold();
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Maps a .ttf file to read as texts need it; false after one error line when it can't be used.
    bool LoadFile(const std::string& path);
    // Reads a font from bytes in memory (copied); `name` is for the error line.
    bool LoadMemory(std::vector<std::uint8_t> bytes, const std::string& name);
    bool Loaded() const;
    const std::string& Path() const { return _path; }

    // Vertical metrics at an em size: ascent above the baseline, descent below it (positive),
    // the gap the font asks for between lines, and their sum (baseline to baseline).
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineGap(float size) const;
    float LineHeight(float size) const;

    // Whether the font has a glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;
    // Pen movement after the glyph at an em size.
    float Advance(char32_t codepoint, float size) const;
    // Extra pen movement between two glyphs drawn one after the other (usually negative, or 0).
    float Kerning(char32_t left, char32_t right, float size) const;
    // The glyph's ink box at an em size.
    GlyphBox Box(char32_t codepoint, float size) const;

    // The glyph's coverage bitmap at an em size in pixels (the same size the layout used times the
    // canvas scale), for the renderer's glyph atlas.
    GlyphBitmap RasterizeGlyph(char32_t codepoint, float pixelHeight) const;

private:
    struct Impl;
    // Takes a font's bytes into use; false after one error line when they are not a font.
    bool Adopt(std::unique_ptr<Impl> impl, const std::string& name);
    int GlyphIndex(char32_t codepoint) const;
    float Scale(float size) const;

    std::unique_ptr<Impl> _impl;
    std::string _path;
};

}  // namespace engine
