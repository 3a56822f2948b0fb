// Where the window opens: the largest portrait window the usable display holds, or the
// player's own size and place when they are good on the displays there are now.
#include "engine/app/window_place.hpp"

#include <gtest/gtest.h>

#include "engine/platform/preferences.hpp"
#include "tests/engine/platform/temp_folder.hpp"

using namespace engine;
using platform_test::TempFolder;

namespace {

struct FitCase {
    const char* name;
    WindowRect usable;
    WindowBorders borders;
    WindowRect expected;
};

}  // namespace

TEST(WindowPlace, FitsTheLargestPortraitWindowInTheUsableArea) {
    const FitCase cases[] = {
        // A 1280 x 720 screen: 405 x 720, not 540 x 960 at y = -120.
        {"landscape screen", {0, 0, 1280, 720}, {}, {437, 0, 405, 720}},
        // A panel of 32 points at the top, and a title bar of 28 and frames of 2.
        {"panel and decorations", {0, 32, 1920, 1048}, {28, 2, 2, 2}, {674, 60, 572, 1018}},
        // Exactly a phone: the whole of it.
        {"phone-shaped screen", {0, 0, 540, 960}, {}, {0, 0, 540, 960}},
        // Narrow and tall: the width decides.
        {"narrow screen", {100, 0, 450, 1600}, {}, {100, 400, 450, 800}},
        // A second display to the left of the first.
        {"display at negative x", {-1080, 0, 1080, 1920}, {}, {-1080, 0, 1080, 1920}},
    };
    for (const FitCase& c : cases) {
        const WindowRect fit = WindowPlace::FitPortrait(c.usable, c.borders);
        EXPECT_EQ(fit, c.expected) << c.name << ": " << fit.x << ", " << fit.y << ", " << fit.width << " x " << fit.height;
        EXPECT_LE(fit.width * 16, fit.height * 9 + 16) << c.name << ": wider than 9:16";
        EXPECT_GE(fit.y - c.borders.top, c.usable.y) << c.name << ": the title bar is above the usable area";
        EXPECT_LE(fit.y + fit.height + c.borders.bottom, c.usable.y + c.usable.height) << c.name;
    }
}

namespace {

struct KeptCase {
    const char* name;
    int x, y, width, height;
    bool placed;                        // WINDOW_X and WINDOW_Y kept too
    std::optional<WindowRect> expected;  // nothing: the fit instead
};

}  // namespace

TEST(WindowPlace, KeepsThePlayersWindowUnlessItIsBad) {
    // Two displays side by side: 1280 x 720 and, to its right, 1920 x 1080 (its panel at the top).
    const std::vector<WindowRect> displays = {{0, 0, 1280, 720}, {1280, 30, 1920, 1050}};
    const KeptCase cases[] = {
        {"on the first display", 100, 50, 400, 600, true, WindowRect{100, 50, 400, 600}},
        {"on the second display", 1500, 100, 600, 900, true, WindowRect{1500, 100, 600, 900}},
        {"mostly off the edge, a corner left to grab", 1200, 650, 400, 600, true, WindowRect{1200, 650, 400, 600}},
        {"off every display: centred on the first", 5000, 5000, 400, 600, true, WindowRect{440, 60, 400, 600}},
        {"above every display", 100, -2000, 400, 600, true, WindowRect{440, 60, 400, 600}},
        {"no place kept", 0, 0, 400, 600, false, WindowRect{440, 60, 400, 600}},
        {"too small", 100, 50, 20, 600, true, std::nullopt},
        {"negative", 100, 50, -400, 600, true, std::nullopt},
        {"taller than its display", 100, 0, 400, 5000, true, std::nullopt},
    };
    for (const KeptCase& c : cases) {
        TempFolder folder;
        Preferences prefs(folder.Path());
        if (c.placed) {
            prefs.SetInt(WindowPlace::kX, c.x);
            prefs.SetInt(WindowPlace::kY, c.y);
        }
        prefs.SetInt(WindowPlace::kWidth, c.width);
        prefs.SetInt(WindowPlace::kHeight, c.height);
        const std::optional<WindowRect> kept = WindowPlace::Remembered(prefs, displays);
        EXPECT_EQ(kept, c.expected) << c.name;
        const WindowRect chosen = WindowPlace::Choose(prefs, displays);
        EXPECT_EQ(chosen, c.expected.value_or(WindowPlace::FitPortrait(displays.front()))) << c.name;
    }
}

TEST(WindowPlace, ASizeKeptAsTextOrNotAtAllIsTheFit) {
    const std::vector<WindowRect> displays = {{0, 0, 1280, 720}};
    TempFolder folder;
    Preferences prefs(folder.Path());
    EXPECT_EQ(WindowPlace::Choose(prefs, displays), (WindowRect{437, 0, 405, 720}));
    prefs.SetString(WindowPlace::kWidth, "wide");
    prefs.SetString(WindowPlace::kHeight, "tall");
    EXPECT_EQ(WindowPlace::Choose(prefs, displays), (WindowRect{437, 0, 405, 720}));

    WindowPlace::Remember(prefs, {300, 20, 360, 640});
    ASSERT_TRUE(prefs.Save());
    Preferences again(folder.Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(WindowPlace::Choose(again, displays), (WindowRect{300, 20, 360, 640}));
}
