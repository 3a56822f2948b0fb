// Browser: what differs when the game runs in a web page (built with Emscripten) instead
// of as a desktop program. The rest of the engine asks here instead of testing the
// compiler's platform itself:
//   - the frame loop: the desktop runs frames back to back (the window paces them); the
//     page must hand control back to the browser after every frame, so the frames run
//     from its animation callback, once per display refresh, and the run goes on after
//     RunApp has returned;
//   - no worker threads: work the desktop does on a worker is done in the frame;
//   - sound: the page's Web Audio, which any browser has (SDL's Emscripten audio);
//   - trace lines: a windowed desktop run writes none; the page writes them to the
//     browser's console when its address asks (`?trace`), for the browser test.
// The same build also runs under Node.js (build-web/bobbin-node.js), headless, on the
// real files: there it is a program like the desktop's, its frames back to back.
#pragma once

#include <functional>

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

// Whether the program runs in a web page: false on the desktop and under Node.js.
bool InPage();

}  // namespace engine::Browser
