#include "engine/render/capture.hpp"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/screen.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::Capture {

namespace {
bool g_windowOpen = false;
bool g_frameAlpha = false;
std::vector<Shot> g_requests;

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// One pixel of the picture: the mean of a shrink x shrink block of the frame.
void ShrinkPixel(const ImagePixels& frame, int left, int bottom, int shrink, bool alpha, std::uint8_t* out) {
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int y = bottom; y < bottom + shrink; ++y) {
        const std::uint8_t* in = frame.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                                         static_cast<std::size_t>(left)) * 4;
        for (int x = 0; x < shrink; ++x, in += 4)
            for (int c = 0; c < 4; ++c) sum[c] += in[c];
    }
    const std::uint32_t count = static_cast<std::uint32_t>(shrink * shrink);
    auto rounded = [](std::uint32_t value, std::uint32_t by) { return static_cast<std::uint8_t>((value + by / 2) / by); };
    if (!alpha) {
        for (int c = 0; c < 3; ++c) out[c] = rounded(sum[c], count);
        return;
    }
    // Straight colour from premultiplied sums: sum(c * a) / sum(a), back on 0..255.
    for (int c = 0; c < 3; ++c)
        out[c] = sum[3] == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
    out[3] = rounded(sum[3], count);
}
// Each pixel of a picture as a grow x grow block of the same colour.
ImagePixels Grown(const ImagePixels& picture, int grow) {
    const std::size_t channels = static_cast<std::size_t>(picture.channels);
    ImagePixels grown{picture.width * grow, picture.height * grow, picture.channels, {}};
    grown.pixels.resize(static_cast<std::size_t>(grown.width) * static_cast<std::size_t>(grown.height) * channels);
    std::uint8_t* out = grown.pixels.data();
    for (int y = 0; y < grown.height; ++y) {
        const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y / grow) *
                                                             static_cast<std::size_t>(picture.width) * channels;
        for (int x = 0; x < grown.width; ++x, out += channels)
            std::memcpy(out, row + static_cast<std::size_t>(x / grow) * channels, channels);
    }
    return grown;
}

}  // namespace

bool SaveFramePng(const std::string& path) { return SaveFramePng(Shot{.path = path}); }

bool SaveFramePng(const Shot& shot) {
    if (!g_windowOpen) {
        Log::Warning("A screenshot needs a window: " + shot.path + " is not written");
        return false;
    }
    if (shot.alpha && !g_frameAlpha) {
        Log::Warning("A see-through picture needs a window with an alpha channel: " + shot.path + " is not written");
        return false;
    }
    g_requests.push_back(shot);
    return true;
}

bool FrameHasAlpha() { return g_windowOpen && g_frameAlpha; }

void SetWindowOpen(bool open, bool frameAlpha) {
    g_windowOpen = open;
    g_frameAlpha = open && frameAlpha;
    if (!open) g_requests.clear();
}

bool WindowOpen() { return g_windowOpen; }

std::vector<Shot> TakeRequests() {
    std::vector<Shot> taken;
    taken.swap(g_requests);
    return taken;
}

bool WriteBackBufferPng(const Shot& shot) {
    ImagePixels frame{Screen::Width(), Screen::Height(), 4, {}};
    frame.pixels.resize(static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0)) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("Could not read the frame for " + shot.path + " (GL error " + std::to_string(error) + ")");
        return false;
    }
    std::optional<ImagePixels> picture = ShotPixels(frame, shot);
    if (!picture) return false;
    FlipRows(picture->pixels, picture->width, picture->height, picture->channels);
    return WritePng(shot.path, picture->width, picture->height, picture->channels, picture->pixels);
}

std::optional<ImagePixels> ShotPixels(const ImagePixels& frame, const Shot& shot) {
    const bool whole = shot.width == 0 && shot.height == 0;
    const int left = whole ? 0 : shot.x, bottom = whole ? 0 : shot.y;
    const int width = whole ? frame.width : shot.width, height = whole ? frame.height : shot.height;
    const bool inside = left >= 0 && bottom >= 0 && width > 0 && height > 0 && left + width <= frame.width &&
                        bottom + height <= frame.height;
    if (!inside || frame.channels != 4 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4) {
        Log::Error("Could not write " + shot.path + ": the part " + Size(width, height) + " at " + std::to_string(left) +
                   ", " + std::to_string(bottom) + " is not inside the frame of " + Size(frame.width, frame.height) + " pixels");
        return std::nullopt;
    }
    if (shot.shrink < 1 || width % shot.shrink != 0 || height % shot.shrink != 0) {
        Log::Error("Could not write " + shot.path + ": " + Size(width, height) + " pixels do not shrink by " +
                   std::to_string(shot.shrink) + " into whole pixels");
        return std::nullopt;
    }
    if (shot.grow < 1) {
        Log::Error("Could not write " + shot.path + ": a picture cannot grow by " + std::to_string(shot.grow));
        return std::nullopt;
    }
    ImagePixels picture{width / shot.shrink, height / shot.shrink, shot.alpha ? 4 : 3, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                          static_cast<std::size_t>(picture.channels));
    std::uint8_t* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x, out += picture.channels)
            ShrinkPixel(frame, left + x * shot.shrink, bottom + y * shot.shrink, shot.shrink, shot.alpha, out);
    return shot.grow == 1 ? picture : Grown(picture, shot.grow);
}

void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    if (row == 0 || pixels.size() < row * static_cast<std::size_t>(height)) return;
    std::vector<std::uint8_t> scratch(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels.data() + row * static_cast<std::size_t>(top);
        std::uint8_t* b = pixels.data() + row * static_cast<std::size_t>(bottom);
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    const std::size_t needed = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) *
                               static_cast<std::size_t>(std::max(channels, 0));
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || pixels.size() < needed) {
        Log::Error("Could not write " + path + ": no picture to write (" + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels)");
        return false;
    }
    // Encoded in memory, then saved the one crash-safe way every file of the game is saved.
    std::vector<std::byte> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::byte>*>(context);
        const auto* bytes = static_cast<const std::byte*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels)) {
        Log::Error("Could not write " + path + ": the picture could not be encoded");
        return false;
    }
    if (WriteResult result = WriteFileAtomic(path, png); !result) {
        Log::Error("Could not save the picture: " + result.error);
        return false;
    }
    return true;
}

}  // namespace engine::Capture
