// Browser: what differs when the game runs in a web page (built with Emscripten) instead
// of as a desktop program. The rest of the engine asks here instead of testing the
// compiler's platform itself:
//   - the frame loop: the desktop runs frames back to back (the window paces them); the
//     page must hand control back to the browser after every frame, so the frames run
//     from its animation callback, once per display refresh, and the run goes on after
//     RunApp has returned;
//   - no worker threads: work the desktop does on a worker is done in the frame;
//   - sound: the page's Web Audio, which any browser has (SDL's Emscripten audio);
//   - saves: the data folder lives in the page's file system, which is gone with the page;
//     the browser's IndexedDB keeps it. It is loaded from there before the run reads it,
//     and written back after every save and whenever the page is hidden or left;
//   - the page being hidden (another tab, the phone's home screen, the tab closed): the
//     game is paused as a phone app sent to the background is, which saves;
//   - the phone's keyboard: a browser shows it only for a focused text element of the
//     page, so while a text field of the game has the focus, one off the screen has it
//     and what is typed there comes to the game as typed text;
//   - haptics: the browser's vibration, where it has one;
//   - the back gesture and the Esc key: both come to the game as the key "escape";
//     a page cannot close itself, so the game's request to quit saves and plays on;
//   - trace lines: a windowed desktop run writes none; the page writes them to the
//     browser's console when its address asks (`?trace`), for the browser tests, which
//     also ask the page where an object is on the screen (`Module.bobbinPlaceOf(name)`).
// The same build also runs under Node.js (build-web/bobbin-node.js), headless, on the
// real files: there it is a program like the desktop's, its frames back to back.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::Browser {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// Whether work may go to a worker thread.
inline constexpr bool kHasThreads = !kInBrowser;

// Runs `frame` until it returns false, then `done`. On the desktop and under Node.js,
// frames back to back and `done` before this returns; in a page, one frame per animation
// callback, and this returns at once (nothing that `frame` uses may live on the caller's
// stack).
void RunFrames(std::function<bool()> frame, std::function<void()> done);

// Whether the page's address asks for the trace lines (always false on the desktop and
// under Node.js).
bool TraceAsked();

// Runs `then` once the data folder `folder` holds what was saved there before. On the
// desktop (and in a page without IndexedDB) at once, before this returns; in a page, the
// folder is kept in IndexedDB and `then` runs when it has been read from there.
void LoadSaves(const std::filesystem::path& folder, std::function<void()> then);

// A file of the data folder was saved: the page writes the folder back to IndexedDB. One
// write at a time; saves that come meanwhile go in one more write after it. Nothing on
// the desktop, where the save is on the disk already.
void KeepSaves();

// Calls `handler(true)` when the page is hidden or left and `handler(false)` when it is
// shown again; the saves are written back after the handler. An empty handler stops it.
// Never called on the desktop.
void OnPageHidden(std::function<void(bool hidden)> handler);

// A short buzz of the phone, where the browser can (nothing on the desktop).
void Vibrate(int milliseconds);

// Whether the phone's keyboard is wanted (a text field of the game has the focus).
void ShowKeyboard(bool shown);

// What was typed on the page's keyboard for this frame, in order: text, or the name of a
// key that edits it ("backspace", "return"), or "escape" for the back gesture. One key a
// frame, or the text typed before the next key; the rest comes in the frames after.
// Always empty on the desktop.
struct Typed {
    std::string text;  // typed text, when key is empty
    std::string key;   // a key pressed and released
};
std::vector<Typed> TakeTyped();

// Where an object is: the screen point (pixels, origin bottom-left) where it is seen, and
// its world position.
struct Place {
    glm::vec2 screen{0.0f};
    glm::vec3 world{0.0f};
};
// Answers the page's `Module.bobbinPlaceOf(name)`: where the first active object of that
// name is seen, or nothing when none is on the screen. Never asked on the desktop.
void OnPlaceAsked(std::function<std::optional<Place>(const std::string& name)> finder);

// Whether the program runs in a web page: false on the desktop and under Node.js.
bool InPage();

}  // namespace engine::Browser
