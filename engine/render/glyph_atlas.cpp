/*
 * Packs glyph bitmaps into one square 8-bit picture and remembers where each one went. Find looks
 * a glyph up, rasterises it on a miss and hands the bitmap to Insert, which reserves room through
 * Allocate, copies the rows in and records them with MarkDirty for TakeDirtyRows to report.
 * Returned pointers stay good while more glyphs are added, but end with Clear or with a SetDensity
 * that returns true.
 */
#include "engine/render/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/ui/font.hpp"

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels right of and below every glyph (and at the atlas's top-left)
}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.font);
    h ^= std::hash<std::uint32_t>()(static_cast<std::uint32_t>(k.codepoint)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.pixelSize) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas(int size) : _size(std::max(size, 8)), _pixels(static_cast<std::size_t>(_size) * _size, 0) {}

int GlyphAtlas::SizeFor(float density) {
    if (!(density > 0.0f)) density = 1.0f;
    // Capping first keeps a huge density from overflowing the int. The small subtraction absorbs
    // rounding noise: 2.0005 gives scale 2 (2048 pixels), while 2.1 gives 3 (3072).
    const int scale = static_cast<int>(std::ceil(std::min(density, 8.0f) - 1e-3f));
    return std::clamp(kBaseSize * scale, kBaseSize, kMaxSize);
}

bool GlyphAtlas::SetDensity(float density) {
    if (!(density > 0.0f)) density = 1.0f;
    // A fractional scale makes the drawable's width over the window's wobble a little as the
    // window is resized; that is the same screen, and its glyphs are still the right ones.
    if (std::abs(density - _density) <= kDensitySlack * _density) return false;
    // Changes within the slack leave _density alone, so slow drift is still measured from the
    // density the atlas was made for: from 2, 2.03 is kept but 2.05 starts again.
    _density = density;
    _size = SizeFor(density);
    _pixels.assign(static_cast<std::size_t>(_size) * _size, 0);
    Clear();
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font& font, char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const Key key{&font, codepoint, pixelSize};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    // Once full, new glyphs are refused before the cost of rasterising them, while those already
    // placed are still found above.
    if (_empty.count(key) || _full) return nullptr;
    const GlyphBitmap bitmap = font.RasterizeGlyph(codepoint, static_cast<float>(pixelSize));
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        _empty.emplace(key, true);
        return nullptr;
    }
    return Insert(&font, codepoint, pixelSize, {bitmap.width, bitmap.height}, bitmap.offset, bitmap.pixels);
}

const AtlasGlyph* GlyphAtlas::Insert(const void* font, char32_t codepoint, int pixelSize, glm::ivec2 size,
                                     glm::ivec2 offset, const std::vector<std::uint8_t>& pixels) {
    const Key key{font, codepoint, pixelSize};
    // A key already held keeps its first bitmap; the new one is ignored.
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    if (size.x <= 0 || size.y <= 0 || pixels.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
        return nullptr;
    glm::ivec2 at;
    if (!Allocate(size.x + kPadding, size.y + kPadding, at)) {
        _full = true;
        return nullptr;
    }
    for (int row = 0; row < size.y; ++row)
        std::memcpy(&_pixels[static_cast<std::size_t>(at.y + row) * _size + at.x], &pixels[static_cast<std::size_t>(row) * size.x],
                    static_cast<std::size_t>(size.x));
    MarkDirty(at.y, at.y + size.y);

    AtlasGlyph glyph;
    glyph.size = size;
    glyph.offset = offset;
    glyph.pixel = at;
    const float s = static_cast<float>(_size);
    glyph.uvMin = glm::vec2(at) / s;
    // The padding stays outside the uv box: a 10 x 12 glyph at (1, 1) in a 1024 atlas ends at (11,
    // 13) / 1024.
    glyph.uvMax = glm::vec2(at + size) / s;
    return &_glyphs.emplace(key, glyph).first->second;
}

bool GlyphAtlas::Allocate(int w, int h, glm::ivec2& at) {
    if (w + kPadding > _size || h + kPadding > _size) return false;
    // The first shelf tall enough without wasting much height, so small glyphs
    // don't each take a row the height of a capital.
    for (Shelf& shelf : _shelves) {
        // A shelf of height 20 takes areas 15 to 20 high: 15 allows 15 + 3 + 2 = 20, but 14 only
        // 19.
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.x + w <= _size) {
            at = {shelf.x, shelf.y};
            shelf.x += w;
            return true;
        }
    }
    // Shelves stack downwards and never change height, so the last one's bottom edge is where free
    // rows begin.
    const int top = _shelves.empty() ? kPadding : _shelves.back().y + _shelves.back().height;
    if (top + h > _size) return false;
    _shelves.push_back({top, h, kPadding + w});
    at = {kPadding, top};
    return true;
}

void GlyphAtlas::MarkDirty(int first, int last) {
    if (_dirtyLast <= _dirtyFirst) {
        _dirtyFirst = first;
        _dirtyLast = last;
    } else {
        // One range covers all writes, including untouched rows between: 1..13 and 40..50 become
        // 1..50.
        _dirtyFirst = std::min(_dirtyFirst, first);
        _dirtyLast = std::max(_dirtyLast, last);
    }
}

bool GlyphAtlas::TakeDirtyRows(int& first, int& last) {
    if (_dirtyLast <= _dirtyFirst) return false;
    first = _dirtyFirst;
    last = _dirtyLast;
    _dirtyFirst = _dirtyLast = 0;
    return true;
}

void GlyphAtlas::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
    _shelves.clear();
    _glyphs.clear();
    _empty.clear();
    _full = false;
    // The zeroed rows must reach the texture too, or old glyphs would stay there.
    MarkDirty(0, _size);
}

}  // namespace engine
