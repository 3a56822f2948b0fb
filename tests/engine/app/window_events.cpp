// Window events: SDL key codes to the engine's key names, window and touch
// coordinates to screen pixels from the bottom-left.
#include "engine/app/window_events.hpp"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

using namespace engine;

namespace {

TEST(WindowEvents, KeysGetTheNamesGameCodeAsksFor) {
    struct Case {
        int key;
        const char* name;
    };
    // Names are lower case, and the keypad's Enter shares "return" with the main key, so game code
    // needs to ask for just one name.
    for (const Case& c : {Case{SDLK_a, "a"}, Case{SDLK_s, "s"}, Case{SDLK_z, "z"}, Case{SDLK_0, "0"}, Case{SDLK_9, "9"},
                          Case{SDLK_LEFT, "left"}, Case{SDLK_RIGHT, "right"}, Case{SDLK_UP, "up"}, Case{SDLK_DOWN, "down"},
                          Case{SDLK_SPACE, "space"}, Case{SDLK_ESCAPE, "escape"}, Case{SDLK_RETURN, "return"},
                          Case{SDLK_KP_ENTER, "return"}, Case{SDLK_BACKSPACE, "backspace"}, Case{SDLK_F1, "f1"},
                          Case{SDLK_F11, "f11"}, Case{SDLK_F12, "f12"}, Case{SDLK_TAB, "tab"}})
        EXPECT_EQ(WindowEvents::KeyName(c.key), c.name) << c.name;
}

// A key outside the table yields an empty name, not an invented one.
TEST(WindowEvents, KeysWithoutANameGiveNothing) {
    for (int key : {static_cast<int>(SDLK_LSHIFT), static_cast<int>(SDLK_CAPSLOCK), static_cast<int>(SDLK_PRINTSCREEN)})
        EXPECT_EQ(WindowEvents::KeyName(key), "") << key;
}

// Window points count y downwards from the top, screen pixels upwards from the bottom, so y is
// flipped as well as scaled by drawable size over window size.
TEST(WindowEvents, MousePointsBecomePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        glm::vec2 point;
        glm::ivec2 window, drawable;
        glm::vec2 expected;
    };
    // In the HiDPI row the scale is 1080 / 540 = 2, so x is 100 * 2 = 200 and y is (960 - 160) * 2
    // = 1600. The resized window has scale 1, leaving just the flip: 800 - 100 = 700.
    for (const Case& c : {
             Case{"top-left corner", {0, 0}, {540, 960}, {540, 960}, {0, 960}},
             Case{"bottom-left corner", {0, 960}, {540, 960}, {540, 960}, {0, 0}},
             Case{"centre", {270, 480}, {540, 960}, {540, 960}, {270, 480}},
             Case{"HiDPI doubles the pixels", {100, 160}, {540, 960}, {1080, 1920}, {200, 1600}},
             Case{"a resized window", {300, 100}, {600, 800}, {600, 800}, {300, 700}},
         }) {
        const glm::vec2 got = WindowEvents::WindowPointToScreen(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.name;
    }
}

// Touch points are fractions of the screen, not pixels. At 0.75 on both axes, x is 0.75 * 1080 =
// 810 and y is (1 - 0.75) * 1920 = 480.
TEST(WindowEvents, TouchesBecomePixelsFromTheBottomLeft) {
    const glm::vec2 top_left = WindowEvents::TouchPointToScreen({0, 0}, {1080, 1920});
    const glm::vec2 lower_right = WindowEvents::TouchPointToScreen({0.75f, 0.75f}, {1080, 1920});
    EXPECT_EQ(top_left, glm::vec2(0, 1920));
    EXPECT_EQ(lower_right, glm::vec2(810, 480));
}

}  // namespace
