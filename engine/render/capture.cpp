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
std::vector<std::string> g_requests;
}  // namespace

bool SaveFramePng(const std::string& path) {
    if (!g_windowOpen) {
        Log::Warning("A screenshot needs a window: " + path + " is not written");
        return false;
    }
    g_requests.push_back(path);
    return true;
}

void SetWindowOpen(bool open) {
    g_windowOpen = open;
    if (!open) g_requests.clear();
}

bool WindowOpen() { return g_windowOpen; }

std::vector<std::string> TakeRequests() {
    std::vector<std::string> taken;
    taken.swap(g_requests);
    return taken;
}

bool WriteBackBufferPng(const std::string& path) {
    const int width = Screen::Width(), height = Screen::Height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("Could not read the frame for " + path + " (GL error " + std::to_string(error) + ")");
        return false;
    }
    FlipRows(pixels, width, height, 3);
    return WritePng(path, width, height, 3, pixels);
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
