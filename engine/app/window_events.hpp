// Window events turned into what the engine's Input understands: SDL key codes
// into the key names game code asks for, and window or touch coordinates into
// screen pixels (the drawable's pixels, origin at the bottom-left).
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine::WindowEvents {

// The engine's name of an SDL key code ("a".."z", "0".."9", "left", "space",
// "escape", "return", "backspace", "tab", "delete", "f1".."f12"...); empty for
// keys the game has no name for.
std::string KeyName(int sdlKeycode);

// A mouse position in window points (origin top-left, y down) as screen pixels
// (origin bottom-left), for a window of `windowSize` points drawn at `drawableSize`
// pixels (twice the points on a HiDPI display).
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

// A touch position as SDL reports it (0..1 across the window, y down) as screen pixels.
glm::vec2 TouchPointToScreen(glm::vec2 normalized, glm::ivec2 drawableSize);

}  // namespace engine::WindowEvents
