// WindowPlace: where the game's window opens on a desktop. A phone is held upright,
// so the window is the largest portrait 9:16 rectangle that fits the display's usable
// area (the screen less its panels and docks), less the window's own decorations,
// centred there. The player's own size and place, kept in the preferences when a
// windowed run ends ("WINDOW_X", "WINDOW_Y", "WINDOW_WIDTH", "WINDOW_HEIGHT", screen
// points), win over that, unless they are bad: a side below kMinSide or beyond the
// display the window lands on, or a place on no display any more (a monitor
// unplugged), which would open the game where nobody sees it. A bad size drops the
// place with it; a bad place keeps the size, centred on the first display.
#pragma once

#include <optional>
#include <vector>

namespace engine {

class Preferences;

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;  // screen points, y down
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The space the window's decorations take on each side (screen points).
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

namespace WindowPlace {

constexpr int kMinSide = 160;  // points: below it nothing of the game reads
// A remembered place counts as on a display when this much of the window (points, each
// way) lies on that display's usable area: enough to grab and drag back.
constexpr int kMinOnDisplay = 64;

constexpr const char* kX = "WINDOW_X";
constexpr const char* kY = "WINDOW_Y";
constexpr const char* kWidth = "WINDOW_WIDTH";
constexpr const char* kHeight = "WINDOW_HEIGHT";

// The largest 9:16 rectangle inside the usable area less the borders, centred in it
// (its frame, decorations and all, inside the usable area).
WindowRect FitPortrait(const WindowRect& usable, const WindowBorders& borders = {});

// The player's remembered window on these displays' usable areas (the first is the
// primary), or nothing when there is none or its size is bad; a place on no display
// is moved to the middle of the first.
std::optional<WindowRect> Remembered(const Preferences& prefs, const std::vector<WindowRect>& displays);

// Where to open: the remembered window, or the fit on the first display.
WindowRect Choose(const Preferences& prefs, const std::vector<WindowRect>& displays,
                  const WindowBorders& borders = {});

// Keeps the window's size and place for the next start.
void Remember(Preferences& prefs, const WindowRect& window);

}  // namespace WindowPlace

}  // namespace engine
