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

TEST(Capture, GameCodeAsksAndTheOpenWindowWritesLater) {
    Capture::SetWindowOpen(true);
    EXPECT_TRUE(Capture::SaveFramePng("/tmp/a.png"));
    EXPECT_TRUE(Capture::SaveFramePng("/tmp/b.png"));
    EXPECT_EQ(Capture::TakeRequests(), (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));
    EXPECT_TRUE(Capture::TakeRequests().empty()) << "each request is handed over once";
    Capture::SetWindowOpen(false);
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
