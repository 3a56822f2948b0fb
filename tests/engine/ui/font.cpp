// Font: DejaVu Sans's metrics and glyph bitmaps through stb_truetype.
#include "engine/ui/font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/log.hpp"

using namespace engine;

namespace {

// Checks a font through its public queries: metrics scaled by em size, glyph bitmaps, and loading
// from memory or from a file. Asking at a size of kEm makes one font unit equal one, so the
// expected numbers there are the face's own values. The metric and bitmap tests read the shared
// regular face, while the loading tests create their own Font, try a load and then query it, with
// a log capture opened before each load that must fail.
constexpr float kEm = 2048.0f;  // DejaVu Sans's units per em

TEST(Font, ReadsDejaVuSansMetricsAtAnyEmSize) {
    const Font& font = Font::Regular();
    ASSERT_TRUE(font.Loaded()) << Font::kRegularPath;
    EXPECT_NEAR(font.Ascent(kEm), 1901.0f, 1e-2f);
    EXPECT_NEAR(font.Descent(kEm), 483.0f, 1e-2f);
    // The line height is ascent plus descent, the descent counted as positive: 2384 / 2048 is
    // about 1.164 em, so size 50 gives about 58.2.
    EXPECT_NEAR(font.LineHeight(50), 50 * (1901.0f + 483.0f) / kEm, 1e-3f);
    EXPECT_NEAR(font.Advance(U'A', kEm), 1401.0f, 1e-2f);
    EXPECT_NEAR(font.Kerning(U'A', U'V', kEm), -131.0f, 1e-2f);
    EXPECT_EQ(font.Kerning(U'L', U'E', kEm), 0.0f);
    EXPECT_TRUE(font.HasGlyph(U'\u00e9'));
    EXPECT_FALSE(font.HasGlyph(0x10FFFD));
    EXPECT_GT(Font::Bold().Advance(U'A', 100), font.Advance(U'A', 100)) << "the bold face is wider";
}

TEST(Font, RasterisesAGlyphIntoACoverageBitmapAboveTheBaseline) {
    const Font& font = Font::Regular();
    const GlyphBitmap a = font.RasterizeGlyph(U'A', 32);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(a.height, 0);
    // One coverage value per pixel, with no padding at the row ends.
    ASSERT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
    EXPECT_EQ(*std::max_element(a.pixels.begin(), a.pixels.end()), 255) << "some pixels fully covered";
    const GlyphBox box = font.Box(U'A', 32);
    // The box is the ink's fractional extent and the bitmap has whole pixels, so rounding may add
    // up to a pixel on either side.
    EXPECT_NEAR(a.width, box.max.x - box.min.x, 2.0f);
    // The offset's y grows downwards from the baseline and the box's grows upwards, hence the
    // minus sign.
    EXPECT_NEAR(-a.offset.y, box.max.y, 1.0f) << "the bitmap's top sits at the ink's top";
    EXPECT_NEAR(a.advance, font.Advance(U'A', 32), 1e-4f);

    // A space has no ink but must still move the pen, or words would run together.
    const GlyphBitmap space = font.RasterizeGlyph(U' ', 32);
    EXPECT_EQ(space.width, 0);
    EXPECT_TRUE(space.pixels.empty());
    EXPECT_GT(space.advance, 0.0f);
}

TEST(Font, BytesThatAreNoFontAreRefusedWithOneErrorLine) {
    LogCapture log;
    Font font;
    EXPECT_FALSE(font.LoadMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk.ttf"));
    EXPECT_FALSE(font.Loaded());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "Can't read the font junk.ttf (not a TrueType font); texts using it show no glyphs");
    // A refused font can still be queried: it answers with a zero advance, an empty box and an
    // empty bitmap.
    EXPECT_EQ(font.Advance(U'A', 100), 0.0f);
    EXPECT_TRUE(font.Box(U'A', 100).Empty());
    EXPECT_EQ(font.RasterizeGlyph(U'A', 32).width, 0);
}

// Font files are mapped, not copied: each bad file gets its one line, and a mapped font
// stays readable even when its file is removed from the folder (a package upgrade).
TEST(Font, FontFilesAreMappedAndBadOnesRefusedWithOneErrorLine) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bobbin-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.ttf").close();
    std::ofstream(folder / "junk.ttf") << "not a font at all";
    std::filesystem::copy_file(Font::kRegularPath, folder / "copy.ttf", std::filesystem::copy_options::overwrite_existing);

    struct Case {
        std::string file;
        std::string line;
    };
    const std::string missing = (folder / "missing.ttf").string();
    for (const Case& c : {Case{missing, "Can't open the font " + missing + "; texts using it show no glyphs"},
                          Case{(folder / "empty.ttf").string(), "Can't read the font " + (folder / "empty.ttf").string() +
                                                                    " (not a TrueType font); texts using it show no glyphs"},
                          Case{(folder / "junk.ttf").string(), "Can't read the font " + (folder / "junk.ttf").string() +
                                                                   " (not a TrueType font); texts using it show no glyphs"}}) {
        LogCapture log;
        Font font;
        EXPECT_FALSE(font.LoadFile(c.file)) << c.file;
        EXPECT_FALSE(font.Loaded()) << c.file;
        // Comparing the whole list also fails on a second error line.
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.line}) << c.file;
    }

    Font copy;
    ASSERT_TRUE(copy.LoadFile((folder / "copy.ttf").string()));
    // Removed before the queries below, so they can't go back to the path and must read through
    // the mapping.
    std::filesystem::remove_all(folder);
    EXPECT_NEAR(copy.Advance(U'A', kEm), 1401.0f, 1e-2f);
    const GlyphBitmap a = copy.RasterizeGlyph(U'A', 32);
    const GlyphBitmap same = Font::Regular().RasterizeGlyph(U'A', 32);
    EXPECT_EQ(a.pixels, same.pixels) << "the mapped copy draws as the font does";
}

}  // namespace
