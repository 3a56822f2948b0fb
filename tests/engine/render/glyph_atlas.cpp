// GlyphAtlas: every glyph once, packed without overlap, with room for linear
// filtering, and honest about running out of room.
#include "engine/render/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include "engine/ui/font.hpp"

using namespace engine;

namespace {

// One byte per pixel, row after row, as many as Insert is given in its size.
std::vector<std::uint8_t> Solid(glm::ivec2 size, std::uint8_t value = 255) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), value);
}

const int kFont = 0;  // any address stands for a font


TEST(GlyphAtlas, GlyphsOfManySizesNeverOverlapOrTouch) {
    GlyphAtlas atlas(256);
    std::vector<AtlasGlyph> placed;
    for (int i = 0; i < 120; ++i) {
        // Widths run from 3 to 19 and heights from 4 to 22, with no pair repeated in the 120;
        // glyph 1, for example, is 10 by 9.
        const glm::ivec2 size{3 + (i * 7) % 17, 4 + (i * 5) % 19};
        const AtlasGlyph* glyph = atlas.Insert(&kFont, static_cast<char32_t>('A' + i), 20, size, {0, -size.y}, Solid(size));
        // A null result means no room is left, and filling the atlas is a normal end to this loop.
        if (!glyph) break;
        // Copied by value, so the checks below do not depend on what later inserts do to the
        // atlas's own entries.
        placed.push_back(*glyph);
    }
    // Without a least number, an atlas that refused nearly everything would pass the overlap
    // checks.
    ASSERT_GT(placed.size(), 60u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& g = placed[i];
        // The first row and column stay empty, while a glyph may reach right up to the far edges.
        EXPECT_GE(g.pixel.x, 1);
        EXPECT_GE(g.pixel.y, 1);
        EXPECT_LE(g.pixel.x + g.size.x, atlas.Size());
        EXPECT_LE(g.pixel.y + g.size.y, atlas.Size());
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasGlyph& h = placed[j];
            // Separated by at least one empty pixel on one axis.
            const bool apartX = g.pixel.x + g.size.x < h.pixel.x || h.pixel.x + h.size.x < g.pixel.x;
            // The comparison is strict because an end is one past the last pixel: a glyph at 1
            // with size 10 ends at 11, so its neighbour may start at 12 but not at 11, where they
            // would touch.
            const bool apartY = g.pixel.y + g.size.y < h.pixel.y || h.pixel.y + h.size.y < g.pixel.y;
            EXPECT_TRUE(apartX || apartY) << i << " and " << j;
        }
    }
}

TEST(GlyphAtlas, TheBitmapLandsAtItsPlaceAndTheUvsFrameIt) {
    GlyphAtlas atlas(64);
    // Six different values, so swapped axes or rows stored from the bottom would show.
    const std::vector<std::uint8_t> bitmap{1, 2, 3, 4, 5, 6};  // 3 wide, 2 high, rows from the top
    const AtlasGlyph* glyph = atlas.Insert(&kFont, U'x', 12, {3, 2}, {1, -7}, bitmap);
    ASSERT_NE(glyph, nullptr);
    const auto& pixels = atlas.Pixels();
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(pixels[static_cast<std::size_t>(glyph->pixel.y + row) * 64 + glyph->pixel.x + col], bitmap[row * 3 + col]);
    EXPECT_EQ(pixels[static_cast<std::size_t>(glyph->pixel.y) * 64 + glyph->pixel.x + 3], 0) << "padding stays empty";
    EXPECT_EQ(glyph->offset, glm::ivec2(1, -7));
    // The uvs lie on the outer pixel edges, with no half-pixel inset: a glyph 3 wide at pixel 1
    // would run from 1/64 to 4/64.
    EXPECT_FLOAT_EQ(glyph->uvMin.x, glyph->pixel.x / 64.0f);
    EXPECT_FLOAT_EQ(glyph->uvMin.y, glyph->pixel.y / 64.0f);
    EXPECT_FLOAT_EQ(glyph->uvMax.x, (glyph->pixel.x + 3) / 64.0f);
    EXPECT_FLOAT_EQ(glyph->uvMax.y, (glyph->pixel.y + 2) / 64.0f);

    int first = -1, last = -1;
    // The range is half open, last being one past the final row. Taking it also resets it, so a
    // caller that takes the rows must upload them.
    ASSERT_TRUE(atlas.TakeDirtyRows(first, last));
    EXPECT_EQ(first, glyph->pixel.y);
    EXPECT_EQ(last, glyph->pixel.y + 2);
    EXPECT_FALSE(atlas.TakeDirtyRows(first, last)) << "uploaded rows are not sent again";
}

TEST(GlyphAtlas, AGlyphIsRasterisedOncePerFontCodePointAndSize) {
    Font& font = Font::Regular();
    GlyphAtlas atlas(512);
    const AtlasGlyph* a = atlas.Find(font, U'A', 32);
    ASSERT_NE(a, nullptr);
    // The same pointer comes back, and it is still read after more glyphs have gone in, so adding
    // glyphs must not move existing entries.
    EXPECT_EQ(atlas.Find(font, U'A', 32), a);
    EXPECT_EQ(atlas.Count(), 1u);
    const AtlasGlyph* bigger = atlas.Find(font, U'A', 48);
    ASSERT_NE(bigger, nullptr);
    EXPECT_NE(bigger, a);
    EXPECT_GT(bigger->size.y, a->size.y);
    EXPECT_NE(atlas.Find(Font::Bold(), U'A', 32), a) << "the bold face is another glyph";
    // Null from Find therefore does not always mean a full atlas. The space is not counted either:
    // the three entries are A at 32, A at 48 and the bold A.
    EXPECT_EQ(atlas.Find(font, U' ', 32), nullptr) << "a space has no ink";
    EXPECT_EQ(atlas.Count(), 3u);
    // The bitmap matches the font's own rasterisation.
    const GlyphBitmap bitmap = font.RasterizeGlyph(U'A', 32.0f);
    EXPECT_EQ(a->size, glm::ivec2(bitmap.width, bitmap.height));
    EXPECT_EQ(a->offset, bitmap.offset);
}

TEST(GlyphAtlas, AFullAtlasRefusesUntilCleared) {
    GlyphAtlas atlas(32);
    const glm::ivec2 size{14, 14};
    int placed = 0;
    for (char32_t c = U'a'; c <= U'z'; ++c)
        if (atlas.Insert(&kFont, c, 14, size, {0, 0}, Solid(size))) ++placed;
    // Along one side, 1 + 14 + 1 + 14 = 30 pixels are used; a third glyph would start at 31 and
    // end at 45.
    EXPECT_EQ(placed, 4) << "two by two glyphs of 14 pixels fit a 32-pixel atlas with padding";
    EXPECT_TRUE(atlas.Full());
    // The lookup comes before the search for room, so a full atlas still serves what it holds.
    EXPECT_NE(atlas.Insert(&kFont, U'a', 14, size, {0, 0}, Solid(size)), nullptr) << "glyphs already in stay found";

    atlas.Clear();
    EXPECT_FALSE(atlas.Full());
    EXPECT_EQ(atlas.Count(), 0u);
    // The pixels are wiped along with the entries; old ink would otherwise remain in the padding
    // around new glyphs.
    EXPECT_EQ(std::count(atlas.Pixels().begin(), atlas.Pixels().end(), 0), 32 * 32);
    EXPECT_NE(atlas.Insert(&kFont, U'z', 14, size, {0, 0}, Solid(size)), nullptr);
}

TEST(GlyphAtlas, HugeSizesAreRasterisedAtTheLargestSize) {
    GlyphAtlas atlas(1024);
    const AtlasGlyph* huge = atlas.Find(Font::Regular(), U'W', 5000);
    const AtlasGlyph* largest = atlas.Find(Font::Regular(), U'W', GlyphAtlas::kMaxPixelSize);
    ASSERT_NE(huge, nullptr);
    // The size is limited before the lookup, so both requests share one entry instead of storing
    // the same picture twice.
    EXPECT_EQ(huge, largest);
}


// ---- Pixel density: the atlas made for the window's screen, and text at its size in window units

TEST(GlyphAtlasDensity, TheSideGrowsWithTheDensityAndStaysInBounds) {
    struct Case {
        float density;
        int side;
    };
    // The density is rounded up to a whole number and multiplied by 1024, so 1.25 gives 2048. Zero
    // and negative densities count as 1, and 8 is held at 4096.
    for (const Case c : {Case{1.0f, 1024}, Case{0.0f, 1024}, Case{-2.0f, 1024}, Case{1.25f, 2048}, Case{2.0f, 2048},
                         Case{3.0f, 3072}, Case{4.0f, 4096}, Case{8.0f, 4096}})
        EXPECT_EQ(GlyphAtlas::SizeFor(c.density), c.side) << "density " << c.density;
}

TEST(GlyphAtlasDensity, AnotherDensityMakesTheAtlasAgainAndTheSameKeepsIt) {
    GlyphAtlas atlas;
    EXPECT_EQ(atlas.Density(), 1.0f);
    // The result says whether the atlas was made again, which also means its glyphs were dropped.
    EXPECT_FALSE(atlas.SetDensity(1.0f));
    ASSERT_NE(atlas.Insert(&kFont, U'A', 20, {8, 10}, {0, -10}, Solid({8, 10})), nullptr);

    EXPECT_TRUE(atlas.SetDensity(2.0f));  // the window went to a HiDPI screen
    EXPECT_EQ(atlas.Size(), 2048);
    EXPECT_EQ(atlas.Pixels().size(), 2048u * 2048u);
    EXPECT_EQ(atlas.Count(), 0u) << "glyphs of the old density are gone";
    int first = 0, last = 0;
    ASSERT_TRUE(atlas.TakeDirtyRows(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2048) << "the new texture gets the whole empty picture";

    ASSERT_NE(atlas.Insert(&kFont, U'A', 40, {16, 20}, {0, -20}, Solid({16, 20})), nullptr);
    EXPECT_FALSE(atlas.SetDensity(2.0f));
    EXPECT_FALSE(atlas.SetDensity(1.99f)) << "a resize's rounding of a fractional scale";
    EXPECT_EQ(atlas.Count(), 1u) << "the same density keeps what it holds";
    // The side is 2048 for 1.5 as for 2, yet the atlas is still emptied: its glyphs were made for
    // another density, so comparing sides would not be enough.
    EXPECT_TRUE(atlas.SetDensity(1.5f));
    EXPECT_EQ(atlas.Size(), 2048);
    EXPECT_EQ(atlas.Count(), 0u);
    EXPECT_TRUE(atlas.SetDensity(1.0f));
    EXPECT_EQ(atlas.Size(), 1024);
}

}  // namespace
