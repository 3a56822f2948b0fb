// Capture: frames turned right way up and written as PNG files, and captures
// asked for by game code waiting for the window.
#include "engine/render/capture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/platform/temp_folder.hpp"

using namespace engine;

namespace {

// Checks the way of a picture from frame to file: game code queues a Shot, TakeRequests hands the
// queue over, ShotPixels cuts, scales and converts a frame, and WritePng or Animation writes
// files. The window flags and the queue are static, so tests that open the window close it again
// and drain what they asked for. Frames and loaded images hold their rows bottom up, while
// WritePng takes them top down. Animations are taken apart by a small chunk reader written here,
// and their frames are then loaded as plain PNGs.
TEST(Capture, FlipRowsTurnsThePictureUpsideDown) {
    // 2 x 3 pixels, 1 channel: rows 1 2 / 3 4 / 5 6.
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6};
    // Width, height and channels come in that order. With three rows the middle one has no partner
    // and stays where it is.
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
    // Besides the row order this pins the filling of alpha: the file has three channels, and each
    // pixel reads back with 255 as its fourth.
    EXPECT_EQ(read->pixels, expected);
}

TEST(Capture, WritingNothingOrToAnImpossiblePlaceIsReported) {
    platform_test::TempFolder folder;
    // A plain file where a folder is needed, so the parent of shot.png cannot be made whatever
    // rights the user has.
    platform_test::PutFile(folder / "file", "not a folder");
    LogCapture log;
    EXPECT_FALSE(Capture::WritePng((folder / "empty.png").string(), 0, 0, 3, {}));
    // 4 x 4 pixels of 3 channels need 48 bytes and 10 are given, which has to be noticed before
    // anything reads past the end.
    EXPECT_FALSE(Capture::WritePng((folder / "short.png").string(), 4, 4, 3, std::vector<std::uint8_t>(10)));
    const std::string impossible = (folder / "file" / "shot.png").string();
    EXPECT_FALSE(Capture::WritePng(impossible, 1, 1, 3, {1, 2, 3}));
    const auto errors = log.Texts(LogLevel::Error);
    // One error for each refused call, in call order, which makes errors[2] the one for the
    // impossible path.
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
    // An open window is what makes a request acceptable. True from SaveFramePng means queued and
    // no more; nothing is written in this test, so the paths need not be writable.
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
    // Empties the queue of the opaque shot, so that no later test finds it.
    Capture::TakeRequests();
    Capture::SetWindowOpen(false);
    EXPECT_FALSE(Capture::FrameHasAlpha()) << "no window, no alpha";
}

// A 4 x 2 RGBA frame, rows from the bottom up: each pixel's red is its index, green 100 + index.
ImagePixels Frame4x2(std::uint8_t alpha = 255) {
    ImagePixels frame{4, 2, 4, {}};
    // The index is y x 4 + x with y counted from the bottom, so the pixel at 1, 1 has red 5 and
    // green 105. Blue is 7 everywhere.
    for (std::uint8_t i = 0; i < 8; ++i) frame.pixels.insert(frame.pixels.end(), {i, std::uint8_t(100 + i), 7, alpha});
    return frame;
}

TEST(Capture, AShotKeepsItsPartOfTheFrame) {
    struct Case {
        const char* what;
        Capture::Shot shot;
        ImagePixels expected;
    };
    // Where width and height are left out the whole frame is taken. Cutting comes first and
    // scaling after: the part of 2 x 1 pixels at 1, 1 holds reds 5 and 6, and grown by 2 it
    // becomes 4 x 2 with the row 5 5 6 6 twice. Alpha is dropped unless asked for, which takes the
    // channels from 4 to 3.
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
    // The frame's colours already carry their alpha, so their sum is divided by the summed alpha
    // and not by the pixel count: 300 x 255 / 383 = 199.7 gives red 200, and 60 x 255 / 383 = 39.9
    // gives green 40. Alpha itself is a plain mean, 383 / 4 = 95.75, so 96.
    std::optional<ImagePixels> icon = Capture::ShotPixels(frame, {.path = "edge.png", .shrink = 2, .alpha = true});
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->pixels.size(), 4u);
    // Colour: (200 + 100) / (255 + 128) of full, the red's own hue; alpha: the mean coverage.
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{200, 40, 0, 96}));
    std::optional<ImagePixels> opaque = Capture::ShotPixels(frame, {.path = "edge.png", .shrink = 2});
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->pixels, (std::vector<std::uint8_t>{75, 15, 0})) << "without alpha: the mean as seen on black";

    ImagePixels empty{1, 1, 4, {0, 0, 0, 0}};
    // The summed alpha is 0 here, so there is nothing to divide by and the colour has to come out
    // as black without a division.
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
    // A part must lie wholly inside the frame: x = 3 with width 2 ends at 5, past 4. A width of 0
    // written out is an error, unlike a width left out. Shrinking by 0 has to be caught before a
    // remainder is taken, as dividing an integer by 0 is undefined.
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
        // A fresh log for each case, so that the count of one line is about this shot alone.
        LogCapture log;
        EXPECT_FALSE(Capture::ShotPixels(Frame4x2(), c.shot)) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.what << ": " << (log.All().empty() ? "" : log.All()[0]);
    }
}

TEST(Capture, WithoutAWindowACaptureIsRefusedInOneLine) {
    // Set outright, since the flag outlives a test and tests can run in another order.
    Capture::SetWindowOpen(false);
    LogCapture log;
    EXPECT_FALSE(Capture::SaveFramePng("/tmp/shot.png"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A screenshot needs a window: /tmp/shot.png is not written"));
    EXPECT_TRUE(Capture::TakeRequests().empty());
}

// ---- Animated PNG, read back chunk by chunk

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcRight = false;
};

std::uint32_t U32(const std::uint8_t* at) {
    // PNG numbers have their highest byte first. Widening before the shift matters: a byte of 128
    // or more shifted by 24 does not fit a signed int.
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}
std::uint16_t U16(const std::uint8_t* at) { return static_cast<std::uint16_t>((at[0] << 8) | at[1]); }

// The checksum bit by bit, as the PNG book writes it down.
std::uint32_t BitwiseCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the constant is
        // mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The chunks after the signature; fails the test on a wrong signature or a chunk cut short.
std::vector<Chunk> ChunksOf(const std::vector<std::uint8_t>& file) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<Chunk> chunks;
    // EXPECT and not ASSERT, as a fatal check returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0) << "no PNG signature";
    // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of checksum. Fewer bytes left
    // end the loop. The step stands in the body because it depends on the length just read.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = U32(&file[at]);
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            break;
        }
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        chunk.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        // The checksum covers type and data but not the length, hence length + 4 bytes from at +
        // 4. The stored value follows right behind the data.
        chunk.crcRight = BitwiseCrc(&file[at + 4], length + 4) == U32(&file[at + 8 + length]);
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// A plain PNG of one frame: the animation's header and the frame's image data (its checksums
// left at 0, which the reader does not look at).
std::vector<std::uint8_t> PlainPng(const Chunk& header, const std::vector<std::uint8_t>& imageData) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Writes length, type, data and checksum in the order ChunksOf reads them. Ending at type + 4
    // leaves out the literal's closing zero.
    auto put = [&png](const char* type, const std::vector<std::uint8_t>& data) {
        const std::uint32_t n = static_cast<std::uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(n >> shift));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        png.insert(png.end(), 4, 0);
    };
    // The animation's header serves for a single frame too, as the frames share its size and pixel
    // format.
    put("IHDR", header.data);
    put("IDAT", imageData);
    put("IEND", {});
    return png;
}

// 4 x 2 RGB pixels of one colour, rows from the top.
ImagePixels Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b, int width = 4, int height = 2) {
    ImagePixels picture{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i) picture.pixels.insert(picture.pixels.end(), {r, g, b});
    return picture;
}

TEST(CaptureAnimation, FramesReadBackWithTheirCountSizeDelaysAndPixels) {
    platform_test::TempFolder folder;
    const std::string path = (folder / "cut.apng").string();
    Capture::Animation animation(12);
    const std::uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {20, 40, 250}};
    // The path is for the error lines; AddFrame only records, and the file appears with Write.
    for (const auto& c : colours) ASSERT_TRUE(animation.AddFrame(Plain(c[0], c[1], c[2]), path));
    ASSERT_TRUE(animation.Write(path));

    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes as they are; the formatted kind would skip those that
    // look like spaces.
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<Chunk> chunks = ChunksOf(file);
    std::vector<std::string> types;
    for (const Chunk& chunk : chunks) {
        types.push_back(chunk.type);
        EXPECT_TRUE(chunk.crcRight) << chunk.type;
    }
    // The first frame travels as IDAT, which plain readers know, and the later ones as fdAT; each
    // has its fcTL in front.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT", "IEND"}));
    ASSERT_EQ(chunks.size(), 9u);
    EXPECT_EQ(U32(&chunks[0].data[0]), 4u);
    EXPECT_EQ(U32(&chunks[0].data[4]), 2u);
    ASSERT_EQ(chunks[1].data.size(), 8u);
    EXPECT_EQ(U32(&chunks[1].data[0]), 3u) << "frames";
    EXPECT_EQ(U32(&chunks[1].data[4]), 0u) << "loops without end";

    // Frame controls and frame data share one running sequence number.
    std::uint32_t sequence = 0;
    std::vector<std::vector<std::uint8_t>> imageData;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "fcTL") {
            ASSERT_EQ(chunk.data.size(), 26u);
            // IDAT carries no sequence number, so three frames use five: 0 for the first fcTL,
            // then 1 and 2, 3 and 4 for the fcTL and fdAT of the frames after it.
            EXPECT_EQ(U32(&chunk.data[0]), sequence++);
            EXPECT_EQ(U32(&chunk.data[4]), 4u) << "width";
            EXPECT_EQ(U32(&chunk.data[8]), 2u) << "height";
            EXPECT_EQ(U32(&chunk.data[12]), 0u);
            EXPECT_EQ(U32(&chunk.data[16]), 0u);
            EXPECT_EQ(U16(&chunk.data[20]), 1) << "delay 1/12 s";
            EXPECT_EQ(U16(&chunk.data[22]), 12);
        } else if (chunk.type == "fdAT") {
            EXPECT_EQ(U32(&chunk.data[0]), sequence++);
            // The first 4 bytes are the sequence number; the rest is what an IDAT would hold, so
            // it can go into a plain PNG.
            imageData.emplace_back(chunk.data.begin() + 4, chunk.data.end());
        } else if (chunk.type == "IDAT") {
            imageData.push_back(chunk.data);
        }
    }
    ASSERT_EQ(imageData.size(), 3u);
    for (std::size_t i = 0; i < imageData.size(); ++i) {
        const std::filesystem::path framePath = folder / ("frame" + std::to_string(i) + ".png");
        const std::vector<std::uint8_t> png = PlainPng(chunks[0], imageData[i]);
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written out before the file is loaded.
        std::ofstream(framePath, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                          static_cast<std::streamsize>(png.size()));
        std::string error;
        std::optional<ImagePixels> read = LoadImageFile(framePath, error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->pixels.size(), 4u * 2u * 4u);
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ((std::vector<std::uint8_t>(read->pixels.begin() + p * 4, read->pixels.begin() + p * 4 + 3)),
                      (std::vector<std::uint8_t>{colours[i][0], colours[i][1], colours[i][2]}))
                << "frame " << i << " pixel " << p;
    }

    // The file as a plain PNG is its first frame.
    std::string error;
    std::optional<ImagePixels> still = LoadImageFile(path, error);
    ASSERT_TRUE(still) << error;
    EXPECT_EQ(still->pixels[0], 255);
    EXPECT_EQ(still->pixels[1], 0);
}

TEST(CaptureAnimation, AFrameOfAnotherSizeOrNoFrameAtAllIsRefusedWithOneLine) {
    platform_test::TempFolder folder;
    const std::string path = (folder / "cut.apng").string();
    Capture::Animation animation(10);
    LogCapture log;
    EXPECT_FALSE(animation.Write(path)) << "nothing recorded";
    // The first accepted frame fixes the size at 4 x 2 for those that follow.
    ASSERT_TRUE(animation.AddFrame(Plain(1, 2, 3), path));
    EXPECT_FALSE(animation.AddFrame(Plain(1, 2, 3, 5, 2), path));
    EXPECT_FALSE(animation.AddFrame(ImagePixels{4, 2, 3, {}}, path)) << "no pixels";
    EXPECT_EQ(animation.FrameCount(), 1);
    const auto errors = log.Texts(LogLevel::Error);
    // The errors come in call order: the empty Write, then the frame of 5 x 2, then the one
    // without pixels. That is why errors[1] has to name the size.
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& line : errors) EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(errors[1].find("5 x 2"), std::string::npos) << errors[1];
    EXPECT_FALSE(std::filesystem::exists(path));
    // The rate is held between 1 and 60: 0 becomes 1, which keeps a delay of 1/fps defined, and
    // 500 becomes 60.
    EXPECT_EQ(Capture::Animation(0).Fps(), 1);
    EXPECT_EQ(Capture::Animation(500).Fps(), 60);
}

}  // namespace
