// Capture: frames turned right way up and written as PNG files, and captures
// asked for by game code waiting for the window.
#include "engine/render/capture.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/platform/temp_folder.hpp"

using namespace engine;

namespace {

TEST(Capture, FlipRowsTurnsThePictureUpsideDown) {
    // 2 x 3 pixels, 1 channel: rows 1 2 / 3 4 / 5 6.
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6};
    Capture::FlipRows(pixels, 2, 3, 1);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{5, 6, 3, 4, 1, 2}));
    Capture::FlipRows(pixels, 2, 3, 1);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6})) << "twice gives the original";

    std::vector<std::uint8_t> rgb{10, 11, 12, 20, 21, 22};  // 1 x 2, three channels
    Capture::FlipRows(rgb, 1, 2, 3);
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{20, 21, 22, 10, 11, 12}));
}

TEST(Capture, APngReadsBackPixelForPixel) {
    platform_test::TempFolder folder;
    const std::string path = (folder / "shots" / "frame.png").string();  // the folder is made as needed
    // 3 x 2 RGB, top row red green blue, bottom row white black grey.
    const std::vector<std::uint8_t> pixels{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    ASSERT_TRUE(Capture::WritePng(path, 3, 2, 3, pixels));

    std::string error;
    std::optional<ImagePixels> read = LoadImageFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    // Read back as RGBA with the rows bottom-up: the file's bottom row comes first.
    const std::vector<std::uint8_t> expected{255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255,
                                             255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    EXPECT_EQ(read->pixels, expected);
}

TEST(Capture, WritingNothingOrToAnImpossiblePlaceIsReported) {
    platform_test::TempFolder folder;
    platform_test::PutFile(folder / "file", "not a folder");
    LogCapture log;
    EXPECT_FALSE(Capture::WritePng((folder / "empty.png").string(), 0, 0, 3, {}));
    EXPECT_FALSE(Capture::WritePng((folder / "short.png").string(), 4, 4, 3, std::vector<std::uint8_t>(10)));
    const std::string impossible = (folder / "file" / "shot.png").string();
    EXPECT_FALSE(Capture::WritePng(impossible, 1, 1, 3, {1, 2, 3}));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find(impossible), std::string::npos) << errors[2];
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
}

std::vector<std::string> Paths(const std::vector<Capture::Shot>& shots) {
    std::vector<std::string> paths;
    for (const Capture::Shot& shot : shots) paths.push_back(shot.path);
    return paths;
}

TEST(Capture, GameCodeAsksAndTheOpenWindowWritesLater) {
    Capture::SetWindowOpen(true);
    EXPECT_TRUE(Capture::SaveFramePng("/tmp/a.png"));
    EXPECT_TRUE(Capture::SaveFramePng("/tmp/b.png"));
    EXPECT_EQ(Paths(Capture::TakeRequests()), (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));
    EXPECT_TRUE(Capture::TakeRequests().empty()) << "each request is handed over once";
    Capture::SetWindowOpen(false);
}

TEST(Capture, APartOfTheFrameIsHandedOverAsAsked) {
    Capture::SetWindowOpen(true, true);
    const Capture::Shot icon{.path = "/tmp/icon.png", .x = 10, .y = 20, .width = 64, .height = 64, .shrink = 4, .alpha = true};
    EXPECT_TRUE(Capture::SaveFramePng(icon));
    const std::vector<Capture::Shot> taken = Capture::TakeRequests();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].path, "/tmp/icon.png");
    EXPECT_EQ((std::vector<int>{taken[0].x, taken[0].y, taken[0].width, taken[0].height, taken[0].shrink}),
              (std::vector<int>{10, 20, 64, 64, 4}));
    EXPECT_TRUE(taken[0].alpha);
    Capture::SetWindowOpen(false);
}

TEST(Capture, ASeeThroughShotOfAFrameWithoutAlphaIsRefusedInOneLine) {
    Capture::SetWindowOpen(true, false);
    EXPECT_FALSE(Capture::FrameHasAlpha());
    LogCapture log;
    EXPECT_FALSE(Capture::SaveFramePng(Capture::Shot{.path = "/tmp/icon.png", .alpha = true}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "A see-through picture needs a window with an alpha channel: /tmp/icon.png is not written"));
    EXPECT_TRUE(Capture::TakeRequests().empty());
    EXPECT_TRUE(Capture::SaveFramePng("/tmp/opaque.png")) << "an opaque shot of the same frame is fine";
    Capture::TakeRequests();
    Capture::SetWindowOpen(false);
    EXPECT_FALSE(Capture::FrameHasAlpha()) << "no window, no alpha";
}

// A 4 x 2 RGBA frame, rows from the bottom up: each pixel's red is its index, green 100 + index.
ImagePixels Frame4x2(std::uint8_t alpha = 255) {
    ImagePixels frame{4, 2, 4, {}};
    for (std::uint8_t i = 0; i < 8; ++i) frame.pixels.insert(frame.pixels.end(), {i, std::uint8_t(100 + i), 7, alpha});
    return frame;
}

TEST(Capture, AShotKeepsItsPartOfTheFrame) {
    struct Case {
        const char* what;
        Capture::Shot shot;
        ImagePixels expected;
    };
    const std::vector<Case> cases = {
        {"the whole frame, alpha dropped", {.path = "a.png"},
         {4, 2, 3, {0, 100, 7, 1, 101, 7, 2, 102, 7, 3, 103, 7, 4, 104, 7, 5, 105, 7, 6, 106, 7, 7, 107, 7}}},
        {"a part, counted from the bottom left", {.path = "b.png", .x = 1, .y = 1, .width = 2, .height = 1},
         {2, 1, 3, {5, 105, 7, 6, 106, 7}}},
        {"a part with its alpha", {.path = "c.png", .x = 3, .y = 0, .width = 1, .height = 2, .alpha = true},
         {1, 2, 4, {3, 103, 7, 255, 7, 107, 7, 255}}},
        {"shrunk by 2: the mean of each 2 x 2 block", {.path = "d.png", .shrink = 2},
         {2, 1, 3, {3, 103, 7, 5, 105, 7}}},  // (0+1+4+5)/4 = 2.5 rounds to 3; (2+3+6+7)/4 = 4.5 to 5
        {"grown by 2: each pixel a 2 x 2 block", {.path = "g.png", .x = 1, .y = 1, .width = 2, .height = 1, .grow = 2},
         {4, 2, 3, {5, 105, 7, 5, 105, 7, 6, 106, 7, 6, 106, 7, 5, 105, 7, 5, 105, 7, 6, 106, 7, 6, 106, 7}}},
        {"grown by 3 with its alpha", {.path = "h.png", .x = 2, .y = 0, .width = 1, .height = 1, .grow = 3, .alpha = true},
         {3, 3, 4, std::vector<std::uint8_t>{2, 102, 7, 255, 2, 102, 7, 255, 2, 102, 7, 255, 2, 102, 7, 255, 2, 102, 7, 255,
                                             2, 102, 7, 255, 2, 102, 7, 255, 2, 102, 7, 255, 2, 102, 7, 255}}},
    };
    for (const Case& c : cases) {
        std::optional<ImagePixels> picture = Capture::ShotPixels(Frame4x2(), c.shot);
        ASSERT_TRUE(picture) << c.what;
        EXPECT_EQ(picture->width, c.expected.width) << c.what;
        EXPECT_EQ(picture->height, c.expected.height) << c.what;
        EXPECT_EQ(picture->channels, c.expected.channels) << c.what;
        EXPECT_EQ(picture->pixels, c.expected.pixels) << c.what;
    }
}

TEST(Capture, SeeThroughEdgesKeepTheirColourWhenShrunk) {
    // A 2 x 2 block: one red pixel drawn fully, one half covered (MSAA over see-through
    // black gives half its colour and half alpha), two of background (black, alpha 0).
    ImagePixels frame{2, 2, 4, {200, 40, 0, 255, 100, 20, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0}};
    std::optional<ImagePixels> icon = Capture::ShotPixels(frame, {.path = "edge.png", .shrink = 2, .alpha = true});
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->pixels.size(), 4u);
    // Colour: (200 + 100) / (255 + 128) of full, the red's own hue; alpha: the mean coverage.
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{200, 40, 0, 96}));
    std::optional<ImagePixels> opaque = Capture::ShotPixels(frame, {.path = "edge.png", .shrink = 2});
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->pixels, (std::vector<std::uint8_t>{75, 15, 0})) << "without alpha: the mean as seen on black";

    ImagePixels empty{1, 1, 4, {0, 0, 0, 0}};
    icon = Capture::ShotPixels(empty, {.path = "empty.png", .alpha = true});
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{0, 0, 0, 0})) << "nothing drawn stays see-through black";
}

TEST(Capture, AShotOutsideTheFrameNotShrinkingEvenlyOrNotGrowingIsRefusedInOneLine) {
    struct Case {
        const char* what;
        Capture::Shot shot;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"past the right edge", {.path = "r.png", .x = 3, .y = 0, .width = 2, .height = 2},
         "Could not write r.png: the part 2 x 2 at 3, 0 is not inside the frame of 4 x 2 pixels"},
        {"below the bottom", {.path = "b.png", .x = 0, .y = -1, .width = 2, .height = 2},
         "Could not write b.png: the part 2 x 2 at 0, -1 is not inside the frame of 4 x 2 pixels"},
        {"of no size", {.path = "n.png", .x = 1, .y = 1, .width = 0, .height = 1},
         "Could not write n.png: the part 0 x 1 at 1, 1 is not inside the frame of 4 x 2 pixels"},
        {"shrinking 3 pixels by 2", {.path = "s.png", .width = 3, .height = 2, .shrink = 2},
         "Could not write s.png: 3 x 2 pixels do not shrink by 2 into whole pixels"},
        {"shrinking by 0", {.path = "z.png", .shrink = 0},
         "Could not write z.png: 4 x 2 pixels do not shrink by 0 into whole pixels"},
        {"growing by 0", {.path = "g.png", .grow = 0}, "Could not write g.png: a picture cannot grow by 0"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Capture::ShotPixels(Frame4x2(), c.shot)) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.what << ": " << (log.All().empty() ? "" : log.All()[0]);
    }
}

TEST(Capture, WithoutAWindowACaptureIsRefusedInOneLine) {
    Capture::SetWindowOpen(false);
    LogCapture log;
    EXPECT_FALSE(Capture::SaveFramePng("/tmp/shot.png"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A screenshot needs a window: /tmp/shot.png is not written"));
    EXPECT_TRUE(Capture::TakeRequests().empty());
}

}  // namespace
