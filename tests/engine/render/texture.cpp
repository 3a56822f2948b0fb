// Loading pictures: rows come bottom-up, the way the uvs count them; a missing
// or broken file says which and why.
#include "engine/render/texture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/render/capture.hpp"
#include "tests/engine/platform/temp_folder.hpp"

using namespace engine;

namespace {

TEST(LoadImageFile, GreyPicturesComeAsRgbaWithTheBottomRowFirst) {
    platform_test::TempFolder folder;
    const std::string path = (folder / "grey.png").string();
    ASSERT_TRUE(Capture::WritePng(path, 1, 2, 1, {40, 200}));  // top 40, bottom 200
    std::string error;
    std::optional<ImagePixels> image = LoadImageFile(path, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->channels, 4);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{200, 200, 200, 255, 40, 40, 40, 255}));
}

TEST(LoadImageFile, MissingAndBrokenFilesAreNamed) {
    platform_test::TempFolder folder;
    platform_test::PutFile(folder / "broken.png", "this is not a picture");
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0644), 0);  // refused at once, never waited on
    for (const char* name : {"missing.png", "broken.png", "fifo.png"}) {
        std::string error;
        const std::string path = (folder / name).string();
        EXPECT_FALSE(LoadImageFile(path, error)) << name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
