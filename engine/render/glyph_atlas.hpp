// GlyphAtlas: the glyphs the interface draws, rasterised once per font, code
// point and pixel size into one coverage picture (8 bits per pixel) that the
// renderer keeps as a single texture, so a whole label draws in one batch.
// Glyphs are packed on shelves with a pixel of space around each, so linear
// filtering never bleeds one glyph into its neighbour.
//
// The picture's rows are kept from the top down (row 0 first, as glyph bitmaps
// come), and uv v grows downwards with them: a glyph's top edge is at uvMin.y.
//
// When a glyph no longer fits, the atlas says so (Find gives nothing and Full()
// turns true) rather than clearing at once, because the glyphs already placed
// this frame still point into it; the renderer clears it before the next frame.
//
// The atlas is made for the window's pixel density (drawable pixels per window
// unit: 2 on most HiDPI screens). The interface asks for glyphs at their size
// in drawable pixels, so text twice as dense needs four times the room: the
// side grows with the density. A window moved to a screen of another density
// makes the atlas again (SetDensity), instead of keeping the old size's glyphs
// until it fills up.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;

struct AtlasGlyph {
    glm::ivec2 size{0};    // bitmap size, pixels
    glm::ivec2 offset{0};  // from the pen on the baseline to the bitmap's top-left pixel, pixels (y down)
    glm::vec2 uvMin{0.0f}; // top-left corner in the atlas, 0..1
    glm::vec2 uvMax{0.0f}; // bottom-right corner in the atlas, 0..1
    glm::ivec2 pixel{0};   // top-left pixel in the atlas
};

class GlyphAtlas {
public:
    static constexpr int kBaseSize = 1024;  // side at density 1, pixels
    static constexpr int kMaxSize = 4096;   // largest side, pixels (what every GL 3.3 driver takes)
    static constexpr float kDensitySlack = 0.02f;  // densities this close (a fraction) are one screen's

    // An empty square atlas of `size` pixels a side.
    explicit GlyphAtlas(int size = kBaseSize);

    // The side an atlas for that pixel density takes: kBaseSize times the density rounded up, at most kMaxSize.
    static int SizeFor(float density);
    // Makes the atlas again, empty, at SizeFor(density), when density differs from the one it was
    // made for (1 at first) by more than kDensitySlack of it; true when it did. Non-positive
    // densities count as 1.
    bool SetDensity(float density);
    // Drawable pixels per window unit the atlas was made for.
    float Density() const { return _density; }

    // The glyph's place, rasterised from the font on first use at `pixelSize`
    // (em size in pixels, 1..kMaxPixelSize); null when it has no ink (a space)
    // or no longer fits (see Full()).
    const AtlasGlyph* Find(const Font& font, char32_t codepoint, int pixelSize);
    // The same with a bitmap given directly (for tests): width * height coverage bytes, rows from the top.
    const AtlasGlyph* Insert(const void* font, char32_t codepoint, int pixelSize, glm::ivec2 size, glm::ivec2 offset,
                             const std::vector<std::uint8_t>& pixels);

    // True once a glyph was refused for want of room; Clear makes room again.
    bool Full() const { return _full; }
    // Forgets every glyph and clears the picture.
    void Clear();
    // Number of glyphs held.
    std::size_t Count() const { return _glyphs.size(); }

    int Size() const { return _size; }
    // The coverage picture, Size() * Size() bytes, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // The rows [first, last) written since the last call, for the texture upload; false when none.
    bool TakeDirtyRows(int& first, int& last);

    // Largest em size rasterised, pixels; larger texts are drawn from this size scaled up.
    static constexpr int kMaxPixelSize = 256;

private:
    struct Key {
        const void* font;
        char32_t codepoint;
        int pixelSize;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Shelf {
        int y = 0;       // top row
        int height = 0;  // rows, the padding included
        int x = 0;       // first free column
    };
    // The top-left pixel of a free w x h area (padding included), or false when none is left.
    bool Allocate(int w, int h, glm::ivec2& at);
    void MarkDirty(int first, int last);

    int _size;
    float _density = 1.0f;
    std::vector<std::uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
    std::unordered_map<Key, bool, KeyHash> _empty;  // glyphs known to have no ink
    bool _full = false;
    int _dirtyFirst = 0, _dirtyLast = 0;
};

}  // namespace engine
