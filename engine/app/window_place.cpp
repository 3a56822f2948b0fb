/*
 * Picks the opening rectangle from saved preferences or from the displays. Choose tries Remembered
 * first and computes FitPortrait only when that yields nothing. Remember stores values unchecked,
 * so the validation happens on the next read, against the displays present then. No state is kept
 * here between calls.
 */
#include "engine/app/window_place.hpp"

#include <algorithm>

#include "engine/platform/preferences.hpp"

namespace engine {

namespace {

// Length shared by two spans, clamped to 0 when they are apart: a window spanning 1900 to 2305 on
// a display spanning 0 to 1920 shares 20, under kMinOnDisplay.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

bool OnDisplay(const WindowRect& window, const WindowRect& display) {
    return Overlap(window.x, window.x + window.width, display.x, display.x + display.width) >= WindowPlace::kMinOnDisplay &&
           Overlap(window.y, window.y + window.height, display.y, display.y + display.height) >= WindowPlace::kMinOnDisplay;
}

// Compares sizes only; position and decorations play no part.
bool Fits(const WindowRect& window, const WindowRect& display) {
    return window.width >= WindowPlace::kMinSide && window.height >= WindowPlace::kMinSide &&
           window.width <= display.width && window.height <= display.height;
}

WindowRect CentredOn(const WindowRect& display, int width, int height) {
    return {display.x + (display.width - width) / 2, display.y + (display.height - height) / 2, width, height};
}

}  // namespace

WindowRect WindowPlace::FitPortrait(const WindowRect& usable, const WindowBorders& borders) {
    // At least 1, so borders larger than the area cannot make the sizes negative.
    const int roomWide = std::max(1, usable.width - borders.left - borders.right);
    const int roomHigh = std::max(1, usable.height - borders.top - borders.bottom);
    // Whole multiples of 9 x 16 where they fit, so the shape is exactly a phone's.
    int height = std::min(roomHigh, roomWide * 16 / 9);
    // Rounds down, so the width never exceeds roomWide.
    int width = height * 9 / 16;
    if (width < 1 || height < 1) width = height = 1;
    const int frameWide = width + borders.left + borders.right, frameHigh = height + borders.top + borders.bottom;
    // Centres the whole frame, then steps inside its borders: 1920 x 1040 at 0, 0 with a top
    // border of 30 gives 568 x 1010 at 676, 30.
    return {usable.x + (usable.width - frameWide) / 2 + borders.left, usable.y + (usable.height - frameHigh) / 2 + borders.top,
            width, height};
}

std::optional<WindowRect> WindowPlace::Remembered(const Preferences& prefs, const std::vector<WindowRect>& displays) {
    if (displays.empty() || !prefs.HasKey(kWidth) || !prefs.HasKey(kHeight)) return std::nullopt;
    WindowRect window{prefs.GetInt(kX, 0), prefs.GetInt(kY, 0), prefs.GetInt(kWidth, 0), prefs.GetInt(kHeight, 0)};
    // Both coordinates must be stored, or the default 0 would pass for a real place.
    const bool placed = prefs.HasKey(kX) && prefs.HasKey(kY);
    for (const WindowRect& display : displays) {
        // The first display with enough overlap decides; later ones are not tried for size.
        if (placed && OnDisplay(window, display)) {
            if (!Fits(window, display)) return std::nullopt;
            return window;
        }
    }
    if (!Fits(window, displays.front())) return std::nullopt;
    return CentredOn(displays.front(), window.width, window.height);
}

WindowRect WindowPlace::Choose(const Preferences& prefs, const std::vector<WindowRect>& displays,
                               const WindowBorders& borders) {
    if (std::optional<WindowRect> remembered = Remembered(prefs, displays)) return *remembered;
    // Without displays and borders this gives exactly 540 x 960 at 0, 0.
    return FitPortrait(displays.empty() ? WindowRect{0, 0, 540, 960} : displays.front(), borders);
}

void WindowPlace::Remember(Preferences& prefs, const WindowRect& window) {
    prefs.SetInt(kX, window.x);
    prefs.SetInt(kY, window.y);
    prefs.SetInt(kWidth, window.width);
    prefs.SetInt(kHeight, window.height);
}

}  // namespace engine
