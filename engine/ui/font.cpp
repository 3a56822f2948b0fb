/*
 * Loads TrueType fonts through stb_truetype, whose functions are compiled privately into this
 * unit, and answers metric, kerning and bitmap queries. Both loaders build a fresh Impl and pass
 * it to Adopt, which installs it only once stb_truetype accepts the data; a failed load drops the
 * previous font, so _impl is either null or fully initialised. Queries check for null, map code
 * points to glyph indices through a cache, and multiply font units by Scale. Const methods fill
 * that cache without a lock, so calls on one Font must not overlap across threads.
 */
#include "engine/ui/font.hpp"

#include <cstdint>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Vertical metrics of a font that could not be read, as fractions of the em.
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;
}  // namespace

// Keeps the font data and the stbtt_fontinfo together because info holds a raw pointer into that
// data: neither may be replaced or freed while the other is in use.
struct Font::Impl {
    Impl() = default;
    // A copy would unmap the same range twice.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (mapped) ::munmap(mapped, mappedLength);
    }
    const std::uint8_t* Data() const { return mapped ? static_cast<const std::uint8_t*>(mapped) : bytes.data(); }
    bool Empty() const { return mapped ? mappedLength == 0 : bytes.empty(); }

    // The font file, mapped read-only: only the pages of the tables and glyphs that texts
    // use are ever read in, where a copy would hold the whole file (two fonts, 1.5 MB).
    void* mapped = nullptr;
    std::size_t mappedLength = 0;
    std::vector<std::uint8_t> bytes;  // a font given in memory
    stbtt_fontinfo info{};
    // One over the font's units per em: 1/2048 for a 2048-unit font.
    float emScale = 0.0f;  // font units to em units
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, int> glyphs;  // code point -> glyph index, filled as texts ask
};

Font::Font() = default;
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

Font& Font::Regular() {
    static Font font;
    // Set before loading, so a failed load is neither retried nor logged again on later calls.
    static bool tried = false;
    if (!tried) {
        tried = true;
        font.LoadFile(kRegularPath);
    }
    return font;
}

Font& Font::Bold() {
    static Font font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        font.LoadFile(kBoldPath);
    }
    return font;
}

bool Font::LoadFile(const std::string& path) {
    _path = path;
    // Without blocking, so a FIFO in the font's place is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        _impl.reset();
        Log::Error("Can't open the font " + path + "; texts using it show no glyphs");
        return false;
    }
    auto impl = std::make_unique<Impl>();
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    if (stated && (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kAssetLimits.maxBytes)) {
        ::close(fd);
        _impl.reset();
        Log::Error("Can't open the font " + path + " (not a regular file of at most 64 MiB); texts using it show no "
                   "glyphs");
        return false;
    }
    if (stated && st.st_size > 0) {
        // The mapping outlives the descriptor, which can be closed right after. Zero sizes are
        // skipped above because mmap rejects them, and MAP_FAILED is not null, so it must never
        // reach mapped, which the destructor would unmap.
        void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            impl->mapped = at;
            impl->mappedLength = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    // An empty file or a failed map is refused below with one line.
    return Adopt(std::move(impl), path);
}

bool Font::LoadMemory(std::vector<std::uint8_t> bytes, const std::string& name) {
    auto impl = std::make_unique<Impl>();
    // The bytes must be in their final place before Adopt, since stbtt_InitFont stores their
    // address.
    impl->bytes = std::move(bytes);
    return Adopt(std::move(impl), name);
}

bool Font::Adopt(std::unique_ptr<Impl> impl, const std::string& name) {
    _path = name;
    // Index 0 picks the first font of a collection, or the file itself. Empty data is refused
    // first because stb_truetype reads the header without knowing the length.
    const int offset = impl->Empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->Data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->Data(), offset)) {
        _impl.reset();
        Log::Error("Can't read the font " + name + " (not a TrueType font); texts using it show no glyphs");
        return false;
    }
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    _impl = std::move(impl);
    return true;
}

bool Font::Loaded() const { return _impl != nullptr; }

float Font::Scale(float size) const { return _impl ? _impl->emScale * size : 0.0f; }

float Font::Ascent(float size) const {
    return _impl ? static_cast<float>(_impl->ascent) * Scale(size) : kFallbackAscent * size;
}

// Font files give descent as a negative number, hence the sign change: -480 units of 2048 at size
// 100 become about 23.4.
float Font::Descent(float size) const {
    return _impl ? static_cast<float>(-_impl->descent) * Scale(size) : kFallbackDescent * size;
}

float Font::LineGap(float size) const { return _impl ? static_cast<float>(_impl->lineGap) * Scale(size) : 0.0f; }

// With no font loaded the parts are 0.8, 0.2 and 0 of the size, so lines sit exactly one size
// apart.
float Font::LineHeight(float size) const { return Ascent(size) + Descent(size) + LineGap(size); }

// Index 0 is the font's missing-glyph entry. Misses are cached as 0 too, and the cache lives in
// Impl, so loading another font starts it afresh.
int Font::GlyphIndex(char32_t codepoint) const {
    if (!_impl) return 0;
    auto it = _impl->glyphs.find(codepoint);
    if (it != _impl->glyphs.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    _impl->glyphs.emplace(codepoint, index);
    return index;
}

bool Font::HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

float Font::Advance(char32_t codepoint, float size) const {
    if (!_impl) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, GlyphIndex(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!_impl) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, GlyphIndex(left), GlyphIndex(right))) *
           Scale(size);
}

GlyphBox Font::Box(char32_t codepoint, float size) const {
    if (!_impl) return {};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an outline, such as a space, gives the default box, whose Empty() is true.
    if (!stbtt_GetGlyphBox(&_impl->info, GlyphIndex(codepoint), &x0, &y0, &x1, &y1)) return {};
    const float s = Scale(size);
    return {{static_cast<float>(x0) * s, static_cast<float>(y0) * s}, {static_cast<float>(x1) * s, static_cast<float>(y1) * s}};
}

GlyphBitmap Font::RasterizeGlyph(char32_t codepoint, float pixelHeight) const {
    GlyphBitmap bitmap;
    if (!_impl || pixelHeight <= 0.0f) return bitmap;
    const int glyph = GlyphIndex(codepoint);
    const float s = Scale(pixelHeight);
    // Filled in before the early return below, so a space still moves the pen though it has no
    // pixels.
    bitmap.advance = Advance(codepoint, pixelHeight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // This box is in whole pixels with y down, unlike Box: corners (1, -9) and (7, 2) give a 6 by
    // 11 bitmap whose offset is (1, -9), nine pixels above the baseline.
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.offset = {x0, y0};
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    // The third size is the row stride; passing the width packs the rows without padding, matching
    // the buffer allocated above.
    stbtt_MakeGlyphBitmap(&_impl->info, bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width, s, s, glyph);
    return bitmap;
}

}  // namespace engine
