// Capture: the window's frame written to a PNG file, for --screenshot, the
// game's screenshot keys and pictures the game draws of itself (item icons). A
// frame can only be read back between its drawing and its swap to the screen,
// so game code (which runs before the drawing) asks for a capture and the
// window writes it once the frame is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine::Capture {

// A picture to take of the frame: where it goes and which part of the frame it keeps.
struct Shot {
    std::string path;
    // The part of the frame kept, in pixels from its bottom-left corner; 0 x 0 keeps it whole.
    int x = 0, y = 0, width = 0, height = 0;
    // Each side divided by this whole number, each pixel the mean of shrink x shrink pixels
    // of the frame (a small picture drawn large, with smooth edges); 1 keeps them as drawn.
    int shrink = 1;
    // Then each side multiplied by this whole number, each pixel a grow x grow block (a
    // double-size shot of the screen); 1 keeps them as drawn.
    int grow = 1;
    // RGBA: the world alone with its alpha, see-through where it drew nothing, without the
    // background or the interface (an icon of a piece); RGB otherwise, as the screen shows it.
    bool alpha = false;
};

// Writes the frame now being made to a PNG at `path` once it has been drawn,
// before it is shown. False, after one line, when no window is open to capture.
bool SaveFramePng(const std::string& path);
// The same for a part of the frame; also false, after one line, for a see-through
// shot of a frame without an alpha channel.
bool SaveFramePng(const Shot& shot);
// Whether the frames of the open window keep an alpha channel (see-through shots).
bool FrameHasAlpha();

// ---- For the window
// Whether a window is open whose frames can be captured, and whether its frames have alpha.
void SetWindowOpen(bool open, bool frameAlpha = false);
bool WindowOpen();
// The captures asked for since the last call, oldest first.
std::vector<Shot> TakeRequests();
// Reads the frame bound for reading (Screen::Width() x Screen::Height() pixels): the GL
// back buffer, or for a see-through shot the renderer's frame with its alpha (see
// GlRenderer::BindFrameForReading), and writes the shot of it to a PNG now; false after
// one error line. Needs the window's GL context.
bool WriteBackBufferPng(const Shot& shot);
// The shot's picture of the frame bound for reading, rows from the top down; nothing after one error line.
std::optional<ImagePixels> BackBufferPicture(const Shot& shot);

// ---- Pixels
// The shot's picture out of a frame read as RGBA (rows from the bottom up): the part kept,
// shrunk, RGB or RGBA, rows from the bottom up. A see-through frame holds colours already
// multiplied by their alpha (what a clear to see-through black and blending leave), so the
// picture's colours are divided back by it: edges keep their colour instead of darkening.
// Nothing, after one error line naming the shot's file, when the part is not inside the
// frame, the shrink does not divide it or the grow is below 1.
std::optional<ImagePixels> ShotPixels(const ImagePixels& frame, const Shot& shot);
// Turns rows of pixels upside down in place: GL reads rows from the bottom up,
// PNG files store them from the top down.
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels);
// Writes 8-bit pixels (rows from the top, `channels` 1..4 per pixel) to a PNG
// file; false after one error line naming the file.
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

// ---- Animated captures
// Frames of one size, each shown for 1 / fps seconds, looping without end, kept as an
// animated PNG: the first frame is the file's ordinary picture (IDAT), so a viewer that
// knows no animation shows it; the animation control (acTL) and each frame's control
// (fcTL) and data (fdAT after the first) are the APNG chunks around stb's PNG data.
class Animation {
public:
    // fps: frames a second, 1..60 (clamped).
    explicit Animation(int fps);

    // Adds a picture (rows from the top down, 3 or 4 channels); false after one error line
    // naming `path` when its size or channels differ from the first frame's.
    bool AddFrame(const ImagePixels& picture, const std::string& path);
    int FrameCount() const { return static_cast<int>(_frames.size()); }
    int Fps() const { return _fps; }

    // The whole file; empty without frames.
    std::vector<std::byte> Encode() const;
    // Encode, saved the crash-safe way; false after one error line naming the file.
    bool Write(const std::string& path) const;

private:
    int _fps;
    std::vector<std::byte> _header;                // the first frame's IHDR chunk data (13 bytes)
    int _width = 0, _height = 0, _channels = 0;
    std::vector<std::vector<std::byte>> _frames;   // each frame's compressed image data (its IDATs joined)
};

}  // namespace engine::Capture
