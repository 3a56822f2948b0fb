/*
 * Decodes PNG files into RGBA pixels and keeps pixel blocks as 2D GL textures. LoadImageFile works
 * on the CPU alone and hands back an ImagePixels, which the second Texture constructor passes on
 * to the first for upload. UpdateRows later overwrites whole rows of that same storage. The
 * Texture members need a current GL context.
 */
#include "engine/render/texture.hpp"

#include "engine/render/gl_api.hpp"

#include "engine/platform/file_io.hpp"
#include "engine/render/capture.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
// No picture of the game comes near this; a file that claims more is refused before its
// pixels are given memory.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<ImagePixels> LoadImageFile(const std::filesystem::path& path, std::string& error) {
    std::string why;
    const std::optional<std::vector<std::byte>> bytes = ReadFileBytes(path, kAssetLimits, &why);
    if (!bytes) {
        error = why;
        return std::nullopt;
    }
    // stb_image takes the length as an int; a larger size would not survive the cast below.
    if (bytes->size() > static_cast<std::size_t>(INT32_MAX)) {
        error = path.string() + ": too large a picture";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, while `channels` receives the file's own
    // count; that is why image.channels is set to 4 and not to it.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!data) {
        error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "can't be read");
        return std::nullopt;
    }
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    // Copied out so that stb's buffer can be freed at once. A 2 by 3 picture takes 2 * 3 * 4 = 24
    // bytes.
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    // Files list their rows from the top; GL and the uvs count from the bottom.
    Capture::FlipRows(image.pixels, width, height, 4);
    return image;
}

namespace {
GLint InternalFormat(Texture::Format format) { return format == Texture::Format::R8 ? GL_R8 : GL_RGBA8; }
GLenum PixelFormat(Texture::Format format) { return format == Texture::Format::R8 ? GL_RED : GL_RGBA; }
}  // namespace

Texture::Texture(int width, int height, Format format, const std::uint8_t* pixels)
    : _width(width), _height(height), _format(format) {
    std::vector<std::uint8_t> cleared;
    // Given null, glTexImage2D would leave the contents undefined, so zeros are uploaded.
    // `cleared` sits outside the block because `pixels` points into it until the upload.
    if (!pixels) {
        cleared.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (format == Format::R8 ? 1 : 4), 0);
        pixels = cleared.data();
    }
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows are packed with no padding. At GL's default alignment of 4, an R8 row 5 pixels wide
    // would be read as 8 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), width, height, 0, PixelFormat(format), GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and GL's default minifying filter wants mipmaps; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Any channel count but 1 is read as four bytes per pixel, so `pixels` must hold that many, or be
// empty for a zeroed texture.
Texture::Texture(const ImagePixels& image)
    : Texture(image.width, image.height, image.channels == 1 ? Format::R8 : Format::Rgba8,
              image.pixels.empty() ? nullptr : image.pixels.data()) {}

Texture::~Texture() {
    if (_id) glDeleteTextures(1, &_id);
}

// `pixels` starts at row y's data, not at the top of the whole picture, in the format given at
// construction. y + rows must stay within the height, or GL rejects the update.
void Texture::UpdateRows(int y, int rows, const std::uint8_t* pixels) {
    if (rows <= 0 || !pixels) return;
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, _width, rows, PixelFormat(_format), GL_UNSIGNED_BYTE, pixels);
}

}  // namespace engine
