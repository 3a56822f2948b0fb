// Capture: the window's frame written to a PNG file, for --screenshot and the
// game's screenshot keys. A frame can only be read back between its drawing
// and its swap to the screen, so game code (which runs before the drawing)
// asks for a capture and the window writes it once the frame is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::Capture {

// Writes the frame now being made to a PNG at `path` once it has been drawn,
// before it is shown. False, after one line, when no window is open to capture.
bool SaveFramePng(const std::string& path);

// ---- For the window
// Whether a window is open whose frames can be captured (the window sets it).
void SetWindowOpen(bool open);
bool WindowOpen();
// The captures asked for since the last call, oldest first.
std::vector<std::string> TakeRequests();
// Reads the current GL back buffer (Screen::Width() x Screen::Height() pixels) and
// writes it to a PNG now; false after one error line. Needs the window's GL context.
bool WriteBackBufferPng(const std::string& path);

// ---- Pixels
// Turns rows of pixels upside down in place: GL reads rows from the bottom up,
// PNG files store them from the top down.
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels);
// Writes 8-bit pixels (rows from the top, `channels` 1..4 per pixel) to a PNG
// file; false after one error line naming the file.
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

}  // namespace engine::Capture
