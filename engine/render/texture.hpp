// Texture: a picture on the GPU (a sprite, the glyph atlas), and the loading
// of PNG files into pixels. Pixel rows are kept from the bottom up, the way GL
// and the meshes' uvs count them: v = 0 is the bottom row of a picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// 8-bit pixels of a picture, rows from the bottom up.
struct ImagePixels {
    int width = 0;
    int height = 0;
    int channels = 4;                   // 1 (coverage), 4 (RGBA), or 3 (RGB: a capture)
    std::vector<std::uint8_t> pixels;   // width * height * channels
};

// Reads a PNG (or any picture stb_image reads) as RGBA, rows from the bottom up;
// nothing, with the reason in `error`, when the file is missing or broken.
std::optional<ImagePixels> LoadImageFile(const std::filesystem::path& path, std::string& error);

class Texture {
public:
    enum class Format { Rgba8, R8 };

    // A texture of the size and format; pixels (rows from the bottom up) may be
    // empty to leave it cleared. Needs a current GL context.
    Texture(int width, int height, Format format, const std::uint8_t* pixels = nullptr);
    // The same from loaded pixels (4 channels: RGBA, 1: R8).
    explicit Texture(const ImagePixels& image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a block of rows [y, y + rows) across the whole width (tightly packed pixels).
    void UpdateRows(int y, int rows, const std::uint8_t* pixels);

    std::uint32_t Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    Format GetFormat() const { return _format; }

private:
    std::uint32_t _id = 0;
    int _width = 0;
    int _height = 0;
    Format _format = Format::Rgba8;
};

}  // namespace engine
